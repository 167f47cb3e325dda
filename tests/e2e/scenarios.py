"""The end-to-end scenarios: what a user does and what must come of it.

One table for every platform. A scenario names the starting state, the user's
actions in order and the expected outcome; a driver (see driver.py) performs
the actions on the real program. Texts are UTF-8; file contents are bytes as
the program must write them (Windows-1252, CR LF).

Placeholders, filled in per run: {list} the list file's full path, {page} the
start page file's full path, {page_url} the file: URL the program gives the
browsers for it, {server} the address of the local web server that the
browser check uses ("http://127.0.0.1:<port>"); in a box's text also the
system's reasons as the driver knows them in German (driver.Driver.reasons):
{missing} no such file, {denied} no permission, {directory} a folder where a
file should be.
"""

from dataclasses import dataclass, field

ADD_CAPTION = "Webseite hinzufügen"
EDIT_CAPTION = "Webseite bearbeiten"


# --- the user's actions -----------------------------------------------------

@dataclass(frozen=True)
class Click:
    """Left-clicks a control of the main window by its layout name."""
    control: str


@dataclass(frozen=True)
class SelectRow:
    """Clicks the list's first row, then presses Down `row` times."""
    row: int


@dataclass(frozen=True)
class ClickList:
    """Left-clicks the list over `row`, or below the rows when None."""
    row: int | None = None


@dataclass(frozen=True)
class TypeInList:
    """Types `text` on the keyboard while the list has the focus (after a
    pause, so that it starts a search of its own): the list selects the next
    entry that starts with it."""
    text: str


@dataclass(frozen=True)
class ContextMenu:
    """Right-clicks the list (over `row`, or below the rows when None), or
    presses `key` ("shift+F10", "Menu") while the list has the focus; then
    clicks the context menu's item `item` by its layout name."""
    item: str
    row: int | None = None
    key: str | None = None


@dataclass(frozen=True)
class DragRow:
    """Presses the left button on row `from_row`, moves the pointer in steps
    to the gap before row `before_row` (the row count: below the last row),
    takes a screenshot while the button is still down (the drop indicator
    shows where the row will land), and releases it there."""
    from_row: int
    before_row: int


@dataclass(frozen=True)
class ListKey:
    """Presses a key while the list has the focus: an xdotool key name,
    "alt+Up", "alt+Down", "F2", "Delete"."""
    key: str


@dataclass(frozen=True)
class DoubleClickRow:
    """Double-clicks the row."""
    row: int


@dataclass(frozen=True)
class InputDialog:
    """Waits for the input dialog captioned `caption` (the add command's, or
    EDIT_CAPTION for an edit); checks, where the driver can read it, that its
    field shows `prefilled` when it opens; puts `text` into the field (nothing
    when None; typed after what the field holds, or, for a dialog with a
    `prefilled` text, replacing it); then, if `paste` is set, puts it on the
    clipboard as another program would and presses Ctrl+V; and finishes it:
    "Return" presses Enter, "Abbrechen" and "OK" click that button, "Escape"
    presses Escape. With typed_over, a `prefilled` text is not selected
    first: the field must come up with its text selected, so that typing
    replaces it."""
    text: str | None
    finish: str = "Return"
    paste: bytes | None = None
    caption: str = ADD_CAPTION
    prefilled: str | None = None
    typed_over: bool = False


@dataclass(frozen=True)
class RenameProgramFolder:
    """Renames the folder that holds the running program, as a user would in
    a file manager; the program's files are looked for under the new name
    from then on."""
    new_name: str


@dataclass(frozen=True)
class Box:
    """Waits for a message box, which must be captioned "Pirolan 1.0", and
    closes it with its OK button. kind: "error" (stop icon) or "info" (no
    icon). text: a regular expression the box's text, as a screen reader reads
    it, must match in full."""
    kind: str
    text: str


@dataclass(frozen=True)
class Clipboard:
    """The clipboard holds a text matching the regular expression `text` in
    full, as another program pastes it."""
    text: str


@dataclass(frozen=True)
class StatusText:
    """Panel 0 of the status bar comes to read as the regular expression
    says, within a few seconds (where the driver can read it)."""
    text: str


@dataclass(frozen=True)
class Link:
    """In page_entries: the entry's line is a link to the address, not a frame."""
    address: bytes


@dataclass(frozen=True)
class ScreenReader:
    """Reads the program as a screen reader does (AT-SPI): the main window
    must be a frame named "Pirolan 1.0" and the list must have a name; with
    `dialog`, waits for the input dialog of that caption, whose field must be
    labelled by its prompt. The dialog stays open."""
    dialog: str | None = None


@dataclass(frozen=True)
class DialogFrame:
    """Under a window manager (Scenario.window_manager): waits for the dialog
    or box titled `title`, checks that it is marked as a dialog of the main
    window, then asks the manager to minimise it, as its title bar button
    would: the dialog and the main window must stay on screen. It stays open."""
    title: str


@dataclass(frozen=True)
class NoBox:
    """Nothing opens: no box and no dialog within a moment."""


@dataclass(frozen=True)
class MainWindow:
    """Waits for the main window and checks its size, position, title, icon
    and border (fixed, no maximise box)."""


@dataclass(frozen=True)
class Frame:
    """Under a window manager (Scenario.window_manager): checks the frame the
    manager gave the main window: moving, minimising and closing offered,
    neither resizing nor maximising, no resize handles; asks the manager to
    maximise and to resize the window, which must keep its size."""


# --- the scenarios ----------------------------------------------------------

NO_FILE = None          # no list file at start
DIRECTORY = "directory"  # a directory where the list file should be: unreadable


@dataclass
class Scenario:
    name: str
    steps: list
    list_file: bytes | str | None = b""  # the list file at start; NO_FILE, DIRECTORY
    read_only: bool = False              # the list file's write permission taken away
    profile: bool | list = True          # the user's browsers: every one the driver knows, none, or these
    folder: str = "programm"             # the program folder's name (str; bytes as surrogate escapes)
    running: list = field(default_factory=list)  # browsers the user has open meanwhile: left alone
    window_manager: bool = False         # the desktop has a window manager
    # Expected afterwards. list_after None: no list file; untouched: the list
    # file was not rewritten at all.
    list_after: bytes | None = b""
    untouched: bool = False
    # What the window shows afterwards, checked where the driver can read it:
    # the list's rows in order (UTF-8 texts) and the selected row (-1: none).
    rows_after: list | None = None
    selected_after: int | None = None
    page_entries: list | None = None     # the entries of prl.htm; None: no prl.htm
    start_page_set: bool = False         # every browser's start page is the page file (but running ones)
    browser_loads: list = field(default_factory=list)  # server paths each browser must fetch
    # Server paths that a click on the page's first link must fetch; then
    # Back must show the start page again (browser_loads once more).
    link_loads: list = field(default_factory=list)
    files_after: list = field(default_factory=list)    # other names that must exist in the program dir
    # Where the scenario cannot run, and why: driver name -> reason.
    not_on: dict = field(default_factory=dict)

    def has(self, browser):
        """The user has this browser, with settings the program can write."""
        return self.profile is True or (isinstance(self.profile, list) and browser in self.profile)


A = b"http://a.example/\r\n"
LONGEST = b"http://" + b"l" * 248  # 255 characters, the most an entry holds

# Texts of several lines pasted into the input dialog: what, how the dialog
# is opened, what is typed first, the clipboard's bytes (UTF-8, as X programs
# put it there). Each must add http://b.example/.
PASTES = [
    ("two lines split by LF", Click("BitBtn1"), None, b"http://b.example/\nhttp://c.example/"),
    ("two lines split by a lone CR, after typed text", ContextMenu("Hinzufgen1"), "http://",
     b"b.example/\rhttp://c.example/\r"),
    ("two lines split by CR LF", Click("BitBtn1"), None,
     b"http://b.example/\r\nhttp://c.example/\r\n"),
    ("a text holding a NUL", Click("BitBtn1"), None, b"http://b.example/\0http://c.example/"),
]

# Every kind of answer the page server gives (runner.SITE_ANSWERS), a port
# where nothing listens and a name that never resolves.
SITE_KINDS = (b"{server}/verweigert.html\r\n{server}/verboten.html\r\n"
              b"{server}/ahnen-stern.html\r\n{server}/ahnen-keine.html\r\n"
              b"{server}/nur-bericht.html\r\n{server}/umleitung-zu-verweigert\r\n"
              b"{server}/umleitung-frei\r\n{server}/langsam.html\r\n"
              b"{server}/nur-selbst.html\r\n{server}/wartung.html\r\n"
              b"http://127.0.0.1:9/zu.html\r\nhttp://nicht-vorhanden.invalid/\r\n")


SCENARIOS = [
    Scenario("first start without a list file",
             list_file=NO_FILE,
             steps=[Box("error", r"Datei {list} kann nicht geöffnet werden\. {missing}\."),
                    MainWindow(), NoBox()],
             list_after=None),
    Scenario("unreadable list file is kept as a backup",
             list_file=DIRECTORY,
             steps=[Box("error", r"Datei {list} kann nicht geöffnet werden\. {directory}\.\n"
                                 r"Vor dem nächsten Speichern wird die vorhandene Datei als "
                                 r"\"{list}\.bak\" gesichert\."),
                    MainWindow(),
                    Click("BitBtn1"), InputDialog("http://neu.example/")],
             list_after=b"http://neu.example/\r\n",
             files_after=["webseiten.txt.bak"]),
    Scenario("a list cut short by a NUL is kept whole as a backup, without a word",
             list_file=b"\xff\xfeh\x00t\x00t\x00p\x00:\x00/\x00/\x00a\x00\r\x00\n\x00",
             steps=[MainWindow(), NoBox(),
                    Click("BitBtn1"), InputDialog("http://neu.example/"), NoBox()],
             list_after=b"\xff\xfeh\r\nhttp://neu.example/\r\n",
             files_after=["webseiten.txt.bak"]),
    Scenario("add with OK",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://neu.example/"), NoBox()],
             list_after=A + b"http://neu.example/\r\n"),
    Scenario("add from the menu, then OK",
             list_file=A,
             steps=[MainWindow(), ContextMenu("Hinzufgen1"), InputDialog("http://menu.example/", "OK")],
             list_after=A + b"http://menu.example/\r\n"),
    Scenario("add, then Abbrechen",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://weg.example/", "Abbrechen"),
                    NoBox()],
             list_after=A, untouched=True),
    Scenario("add from the menu, then Escape",
             list_file=A,
             steps=[MainWindow(), ContextMenu("Hinzufgen1"), InputDialog("http://weg.example/", "Escape")],
             list_after=A, untouched=True),
    Scenario("add with an empty field",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog(None), NoBox()],
             list_after=A, untouched=True),
    Scenario("add one blank",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog(" ")],
             list_after=A + b" \r\n"),
    Scenario("add a duplicate from the menu",
             list_file=A,
             steps=[MainWindow(), ContextMenu("Hinzufgen1"), InputDialog("http://a.example/")],
             list_after=A + A),
    Scenario("add a text with ü",
             list_file=b"",
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://münchen.example/ü")],
             list_after=b"http://m\xfcnchen.example/\xfc\r\n"),
    # After the error box the dialog comes back with the text as typed. One
    # letter that no key of the German keyboard gives, ł: xdotool puts such
    # letters on a spare key on the fly, and of several in a row it can lose one.
    Scenario("add a letter the list cannot hold",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://łodz.example/"),
                    Box("error", r'Das Zeichen "ł" \(U\+0142\) kann in der Liste nicht '
                                 r"gespeichert werden\."),
                    InputDialog(None, "Abbrechen", prefilled="http://łodz.example/"), NoBox()],
             list_after=A, untouched=True),
    Scenario("an edit refused for a letter the list cannot hold is mended in the dialog",
             list_file=A + b"http://b.example/\r\n",
             steps=[MainWindow(), SelectRow(1), ListKey("F2"),
                    InputDialog("http://łodz.example/", caption=EDIT_CAPTION,
                                prefilled="http://b.example/"),
                    Box("error", r'Das Zeichen "ł" \(U\+0142\) kann in der Liste nicht '
                                 r"gespeichert werden\."),
                    InputDialog("http://lodz.example/", caption=EDIT_CAPTION,
                                prefilled="http://łodz.example/"),
                    NoBox()],
             list_after=A + b"http://lodz.example/\r\n",
             rows_after=["http://a.example/", "http://lodz.example/"], selected_after=1),
    # The field is one line: of pasted lines only the first goes in.
    *[Scenario(f"paste {what}",
               list_file=A,
               steps=[MainWindow(), open_dialog,
                      InputDialog(typed, "OK", paste=pasted), NoBox()],
               list_after=A + b"http://b.example/\r\n")
      for what, open_dialog, typed, pasted in PASTES],
    Scenario("delete the selected entry",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(1), Click("BitBtn2"), NoBox()],
             list_after=b"a\r\nc\r\n"),
    Scenario("delete from the menu acts on the selection, not on the row under the pointer",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(0), ContextMenu("Lschen1", row=2)],
             list_after=b"b\r\nc\r\n"),
    Scenario("delete from the menu that Shift+F10 opens",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(2), ContextMenu("Lschen1", key="shift+F10")],
             list_after=b"a\r\nb\r\n"),
    Scenario("add from the menu that the Menu key opens",
             list_file=A,
             steps=[MainWindow(), SelectRow(0), ContextMenu("Hinzufgen1", key="Menu"),
                    InputDialog("http://taste.example/")],
             list_after=A + b"http://taste.example/\r\n"),
    Scenario("typing a letter selects the next entry that starts with it, whatever its case",
             list_file=b"alpha\r\nBeta\r\nbravo\r\ncharlie\r\n",
             steps=[MainWindow(), SelectRow(0), TypeInList("b"), TypeInList("b"), Click("BitBtn2"),
                    NoBox()],
             list_after=b"alpha\r\nBeta\r\ncharlie\r\n"),
    Scenario("delete with nothing selected writes the list again",
             list_file=b"a\nb",
             steps=[MainWindow(), Click("BitBtn2"), NoBox()],
             list_after=b"a\r\nb\r\n"),
    Scenario("the Delete key with nothing selected leaves the list file alone",
             list_file=b"a\nb", read_only=True,
             steps=[MainWindow(), ListKey("Delete"), NoBox()],
             list_after=b"a\nb", untouched=True,
             rows_after=["a", "b"], selected_after=-1),
    # As a list box takes the row nearest the pointer.
    Scenario("a click below the rows selects the last entry, which Delete removes",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(0), ClickList(None), ListKey("Delete"), NoBox()],
             list_after=b"a\r\nb\r\n",
             rows_after=["a", "b"], selected_after=-1),
    Scenario("delete the last entry",
             list_file=b"only\r\n",
             steps=[MainWindow(), SelectRow(0), ContextMenu("Lschen1")],
             list_after=b""),
    Scenario("read-only list file",
             list_file=A, read_only=True,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://b.example/"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. {denied}\.'),
                    SelectRow(0), Click("BitBtn2"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. {denied}\.')],
             list_after=A, untouched=True),
    Scenario("the program folder renamed while the program runs",
             list_file=A,
             steps=[MainWindow(), RenameProgramFolder("Pirolan umbenannt"),
                    Click("BitBtn1"), InputDialog("http://b.example/"), NoBox(),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=A + b"http://b.example/\r\n",
             page_entries=[b"http://a.example/", b"http://b.example/"],
             start_page_set=True,
             not_on={"wine": "Wine's GetModuleFileNameW keeps reporting the path the program was "
                             "started from, so the program looks for its files there"}),
    Scenario("create with an empty list does nothing",
             list_file=b"",
             steps=[MainWindow(), Click("BitBtn3"), NoBox()],
             untouched=True),
    Scenario("create: the browser opens the page and loads both entries",
             list_file=b"",
             steps=[MainWindow(),
                    Click("BitBtn1"), InputDialog("{server}/eins.html"),
                    ContextMenu("Hinzufgen1"), InputDialog("{server}/zwei.html"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"{server}/eins.html\r\n{server}/zwei.html\r\n",
             page_entries=[b"{server}/eins.html", b"{server}/zwei.html"],
             start_page_set=True,
             browser_loads=["/eins.html", "/zwei.html"]),
    # Characters that cut a plain path or split Firefox's home page list.
    Scenario("create in a folder named C# & Co|x 50%: both browsers open the page",
             folder="C# & Co|x 50%", not_on={"wine": "no Windows folder name holds |"},
             list_file=b"{server}/drei.html\r\n{server}/vier.html\r\n",
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"{server}/drei.html\r\n{server}/vier.html\r\n", untouched=True,
             page_entries=[b"{server}/drei.html", b"{server}/vier.html"],
             start_page_set=True,
             browser_loads=["/drei.html", "/vier.html"]),
    # A folder name that is not UTF-8 (Latin-1 "grün"), as old archives leave them.
    Scenario("create in a folder whose name is not UTF-8: both browsers open the page",
             folder="gr\udcfcn",
             not_on={"wine": "Windows names folders in UTF-16: only Linux has names that are not UTF-8"},
             list_file=b"{server}/fuenf.html\r\n",
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"{server}/fuenf.html\r\n", untouched=True,
             page_entries=[b"{server}/fuenf.html"],
             start_page_set=True,
             browser_loads=["/fuenf.html"]),
    Scenario("create while Chromium runs: Firefox is set, Chromium left alone and named",
             running=["Chromium"], not_on={"wine": "Chromium is set on Linux only"},
             list_file=A,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("error", r"Ihre Startseite wurde gespeichert und in Firefox eingetragen, "
                                 r"aber nicht in jedem Browser:\nChromium: Der Browser läuft "
                                 r"gerade und würde die Startseite überschreiben \(.+\)\. Bitte "
                                 r'schließen Sie ihn und klicken Sie erneut auf "Erstellen"\.\n'
                                 r'Die Adresse der Seite, "{page_url}", ist in der Zwischenablage\.'),
                    Clipboard(r"{page_url}"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"],
             start_page_set=True),
    Scenario("create while Firefox runs: Chromium is set, Firefox left alone and named",
             running=["Firefox"], not_on={"wine": "the Wine driver runs no Firefox"},
             list_file=A,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("error", r"Ihre Startseite wurde gespeichert und in Chromium eingetragen, "
                                 r"aber nicht in jedem Browser:\nFirefox: Der Browser läuft "
                                 r"gerade und würde die Startseite überschreiben \(.+\)\. Bitte "
                                 r'schließen Sie ihn und klicken Sie erneut auf "Erstellen"\.\n'
                                 r'Die Adresse der Seite, "{page_url}", ist in der Zwischenablage\.'),
                    Clipboard(r"{page_url}"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"],
             start_page_set=True),
    # Edge and Chrome take no start page from another program on Windows:
    # named, with the way to set it, and the page's address on the clipboard.
    Scenario("create with Edge and Chrome on Windows: each named with how to set it",
             profile=["Internet Explorer", "Firefox", "Microsoft Edge", "Google Chrome"],
             not_on={"linux": "the Chromium family is set on Linux"},
             list_file=A,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("info", r"Ihre Startseite wurde gespeichert!\nMicrosoft Edge: Dieser "
                                r"Browser lässt andere Programme seine Startseite nicht setzen\. "
                                r"So tragen Sie .*\nGoogle Chrome: .*\nDie Adresse der Seite, "
                                r"\"{page_url}\", ist in der Zwischenablage\."),
                    Clipboard(r"{page_url}"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"],
             start_page_set=True),
    # One browser set is enough for the confirmation; the others are not there.
    Scenario("create with Chromium alone",
             profile=["Chromium"], not_on={"wine": "Chromium is set on Linux only"},
             list_file=A,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"],
             start_page_set=True),
    Scenario("create with Firefox alone: no Internet Explorer key is no failure",
             profile=["Firefox"],
             not_on={"linux": "only Windows has an Internet Explorer key to be absent"},
             list_file=A,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"],
             start_page_set=True),
    Scenario("create twice confirms twice",
             list_file=b"http://a.example/\r\nhttp://b.example/\r\n",
             steps=[MainWindow(),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"http://a.example/\r\nhttp://b.example/\r\n", untouched=True,
             page_entries=[b"http://a.example/", b"http://b.example/"],
             start_page_set=True),
    Scenario("under a window manager: a fixed frame, no maximise, no resizing",
             list_file=A + LONGEST + b"\r\n" + A, window_manager=True,
             # The long entry ends in "…", selected and framed with the focus.
             steps=[MainWindow(), Frame(), SelectRow(1)],
             list_after=A + LONGEST + b"\r\n" + A, untouched=True),
    # openbox offers to minimise every dialog, and takes the main window along.
    Scenario("under a window manager: the dialog and the boxes are dialogs, not to be minimised",
             list_file=A, read_only=True, window_manager=True,
             steps=[MainWindow(), SelectRow(0), ListKey("F2"),
                    DialogFrame(EDIT_CAPTION),
                    InputDialog("http://neu.example/", "OK", caption=EDIT_CAPTION,
                                prefilled="http://a.example/"),
                    DialogFrame("Pirolan 1.0"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. .+\.'),
                    Click("BitBtn1"), DialogFrame("Webseite hinzufügen"),
                    InputDialog(None, "Abbrechen")],
             list_after=A, untouched=True),
    Scenario("a screen reader finds the window, the list and the field by their names",
             list_file=A, not_on={"wine": "the Windows program is read through MSAA, which "
                                          "this driver does not read"},
             steps=[MainWindow(), ScreenReader(), Click("BitBtn1"), ScreenReader(ADD_CAPTION),
                    InputDialog(None, "Abbrechen"), NoBox()],
             list_after=A, untouched=True),
    # Moving and editing entries.
    Scenario("drag an entry down with the mouse",
             list_file=b"a\r\nb\r\nc\r\nd\r\n",
             steps=[MainWindow(), DragRow(0, 3), NoBox()],
             list_after=b"b\r\nc\r\na\r\nd\r\n",
             rows_after=["b", "c", "a", "d"], selected_after=2),
    Scenario("drag an entry up to the top with the mouse",
             list_file=b"a\r\nb\r\nc\r\nd\r\n",
             steps=[MainWindow(), SelectRow(1), DragRow(2, 0), NoBox()],
             list_after=b"c\r\na\r\nb\r\nd\r\n",
             rows_after=["c", "a", "b", "d"], selected_after=0),
    Scenario("drag an entry below the last row",
             list_file=b"a\r\nb\r\nc\r\nd\r\n",
             steps=[MainWindow(), DragRow(1, 4), NoBox()],
             list_after=b"a\r\nc\r\nd\r\nb\r\n",
             rows_after=["a", "c", "d", "b"], selected_after=3),
    Scenario("Alt+Down and Alt+Up move the selected entry",
             list_file=b"a\r\nb\r\nc\r\nd\r\n",
             steps=[MainWindow(), SelectRow(1), ListKey("alt+Down"), ListKey("alt+Down"),
                    ListKey("alt+Up"), NoBox()],
             list_after=b"a\r\nc\r\nb\r\nd\r\n",
             rows_after=["a", "c", "b", "d"], selected_after=2),
    Scenario("Alt+Up on the first entry leaves the list as it is",
             list_file=b"a\r\nb\r\n",
             steps=[MainWindow(), SelectRow(0), ListKey("alt+Up"), NoBox()],
             list_after=b"a\r\nb\r\n", untouched=True,
             rows_after=["a", "b"], selected_after=0),
    Scenario("edit an entry with a double-click",
             list_file=A + b"http://b.example/\r\n" + A,
             steps=[MainWindow(), DoubleClickRow(1),
                    InputDialog("http://münchen.example/", "OK", caption=EDIT_CAPTION,
                                prefilled="http://b.example/"),
                    NoBox()],
             list_after=A + b"http://m\xfcnchen.example/\r\n" + A,
             rows_after=["http://a.example/", "http://münchen.example/", "http://a.example/"],
             selected_after=1),
    Scenario("an edit cancelled with Abbrechen changes nothing",
             list_file=A + b"http://b.example/\r\n",
             steps=[MainWindow(), DoubleClickRow(0),
                    InputDialog("http://weg.example/", "Abbrechen", caption=EDIT_CAPTION,
                                prefilled="http://a.example/"),
                    NoBox()],
             list_after=A + b"http://b.example/\r\n", untouched=True,
             rows_after=["http://a.example/", "http://b.example/"], selected_after=0),
    Scenario("edit the selected entry with F2",
             list_file=A + b"http://b.example/\r\n",
             steps=[MainWindow(), SelectRow(1), ListKey("F2"),
                    InputDialog("http://c.example/", caption=EDIT_CAPTION,
                                prefilled="http://b.example/"),
                    NoBox()],
             list_after=A + b"http://c.example/\r\n",
             rows_after=["http://a.example/", "http://c.example/"], selected_after=1),
    Scenario("F2, then typing replaces the entry: the field opens with its text selected",
             list_file=A + b"http://b.example/\r\n",
             steps=[MainWindow(), SelectRow(1), ListKey("F2"),
                    InputDialog("http://neu.example/", caption=EDIT_CAPTION,
                                prefilled="http://b.example/", typed_over=True),
                    NoBox()],
             list_after=A + b"http://neu.example/\r\n",
             rows_after=["http://a.example/", "http://neu.example/"], selected_after=1),
    Scenario("typing a name finds the address: the scheme and www. need not be typed",
             list_file=b"http://heise.example/\r\nhttps://www.spiegel.example/\r\nsport\r\n",
             steps=[MainWindow(), SelectRow(0), TypeInList("spiegel"), ListKey("F2"),
                    InputDialog(None, "Abbrechen", caption=EDIT_CAPTION,
                                prefilled="https://www.spiegel.example/"),
                    NoBox()],
             list_after=b"http://heise.example/\r\nhttps://www.spiegel.example/\r\nsport\r\n",
             untouched=True, selected_after=1),
    Scenario("the Delete key deletes the selected entry",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(1), ListKey("Delete"), NoBox()],
             list_after=b"a\r\nc\r\n",
             rows_after=["a", "c"], selected_after=-1),
    Scenario("moves into a read-only list file are reported and stay on screen",
             list_file=b"a\r\nb\r\nc\r\n", read_only=True,
             steps=[MainWindow(), DragRow(0, 3),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. {denied}\.'),
                    ListKey("alt+Up"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. {denied}\.'), NoBox()],
             list_after=b"a\r\nb\r\nc\r\n", untouched=True,
             rows_after=["b", "a", "c"], selected_after=1),
    # Sites asked whether they let the page frame them.
    Scenario("create: a site that refuses frames is marked and becomes a link that opens it",
             list_file=b"{server}/verweigert.html\r\n{server}/eins.html\r\n",
             steps=[MainWindow(), SelectRow(0),
                    StatusText(r"Lässt sich nicht einbetten \(X-Frame-Options: DENY\)"),
                    ListKey("Down"), StatusText(r"Lässt sich einbetten"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"{server}/verweigert.html\r\n{server}/eins.html\r\n", untouched=True,
             page_entries=[Link(b"{server}/verweigert.html"), b"{server}/eins.html"],
             start_page_set=True,
             browser_loads=["/eins.html"], link_loads=["/verweigert.html"]),
    Scenario("create: each kind of site answer becomes a frame that renders or a link",
             list_file=SITE_KINDS,
             steps=[MainWindow(), SelectRow(2),
                    StatusText(r"Lässt sich in Chrome und Edge nicht einbetten "
                               r"\(Content-Security-Policy: frame-ancestors \*\)"),
                    ListKey("Up"), StatusText(r"Nicht prüfbar \(HTTP 403\)"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=SITE_KINDS, untouched=True,
             page_entries=[Link(b"{server}/verweigert.html"), b"{server}/verboten.html",
                           Link(b"{server}/ahnen-stern.html"), Link(b"{server}/ahnen-keine.html"),
                           b"{server}/nur-bericht.html", Link(b"{server}/umleitung-zu-verweigert"),
                           b"{server}/umleitung-frei", b"{server}/langsam.html",
                           Link(b"{server}/nur-selbst.html"), b"{server}/wartung.html",
                           b"http://127.0.0.1:9/zu.html", b"http://nicht-vorhanden.invalid/"],
             start_page_set=True,
             browser_loads=["/nur-bericht.html", "/umleitung-frei", "/eins.html", "/langsam.html",
                            "/verboten.html", "/wartung.html"],
             link_loads=["/verweigert.html"]),
    Scenario("create: an address typed without https:// gets it on the page, not in the list",
             list_file=b"",
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("www.beispiel.example/start"),
                    SelectRow(0), StatusText(r"Adresse ohne https:// \(wird ergänzt\)"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"www.beispiel.example/start\r\n",
             page_entries=[b"https://www.beispiel.example/start"],
             start_page_set=True),
    Scenario("create with every site unreachable: frames as before, at once",
             list_file=b"http://127.0.0.1:9/a.html\r\nhttp://nicht-vorhanden.invalid/\r\n",
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://neu.invalid/"),
                    SelectRow(1), StatusText(r"Nicht prüfbar \((keine Verbindung|Name nicht gefunden)\)"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"http://127.0.0.1:9/a.html\r\nhttp://nicht-vorhanden.invalid/\r\n"
                        b"http://neu.invalid/\r\n",
             page_entries=[b"http://127.0.0.1:9/a.html", b"http://nicht-vorhanden.invalid/",
                           b"http://neu.invalid/"],
             start_page_set=True),
    Scenario("create without a browser profile",
             list_file=A, profile=False,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("error", r"Fehler beim Setzen der Daten für 'Start Page'"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"]),
]
