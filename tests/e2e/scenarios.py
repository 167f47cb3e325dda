"""The end-to-end scenarios: what a user does and what must come of it.

One table for every platform. A scenario names the starting state, the user's
actions in order and the expected outcome; a driver (see driver.py) performs
the actions on the real program. Texts are UTF-8; file contents are bytes as
the program must write them (Windows-1252, CR LF).

Placeholders, filled in per run: {list} the list file's full path, {page} the
start page file's full path, {server} the address of the local web server
that the browser check uses ("http://127.0.0.1:<port>").
"""

from dataclasses import dataclass, field

ADD_CAPTION = "Webseite hinzufügen"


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
class ContextMenu:
    """Right-clicks the list (over `row`, or below the rows when None), then
    clicks the context menu's item `item` by its layout name."""
    item: str
    row: int | None = None


@dataclass(frozen=True)
class InputDialog:
    """Waits for the add command's input dialog; types `text` into its field
    (nothing when None) and finishes it: "Return" presses Enter, "Abbrechen"
    and "OK" click that button, "Escape" presses Escape."""
    text: str | None
    finish: str = "Return"


@dataclass(frozen=True)
class Box:
    """Waits for a message box captioned "Pirolan 1.0" and closes it with its
    OK button. kind: "error" (stop icon) or "info" (no icon). text: a regular
    expression the box's text must match in full, checked where the driver can
    read box texts."""
    kind: str
    text: str


@dataclass(frozen=True)
class NoBox:
    """Nothing opens: no box and no dialog within a moment."""


@dataclass(frozen=True)
class MainWindow:
    """Waits for the main window and checks its size, position, title, icon
    and border (fixed, no maximise box)."""


# --- the scenarios ----------------------------------------------------------

NO_FILE = None          # no list file at start
DIRECTORY = "directory"  # a directory where the list file should be: unreadable


@dataclass
class Scenario:
    name: str
    steps: list
    list_file: bytes | str | None = b""  # the list file at start; NO_FILE, DIRECTORY
    read_only: bool = False              # the list file's write permission taken away
    profile: bool = True                 # the user has a browser profile
    # Expected afterwards. list_after None: no list file; untouched: the list
    # file was not rewritten at all.
    list_after: bytes | None = b""
    untouched: bool = False
    page_entries: list | None = None     # the entries of prl.htm; None: no prl.htm
    start_page_set: bool = False         # the browser's start page is the page file
    browser_loads: list = field(default_factory=list)  # server paths the browser must fetch
    files_after: list = field(default_factory=list)    # other names that must exist in the program dir


A = b"http://a.example/\r\n"

SCENARIOS = [
    Scenario("first start without a list file",
             list_file=NO_FILE,
             steps=[Box("error", r"Datei {list} kann nicht geöffnet werden\. .+\."),
                    MainWindow(), NoBox()],
             list_after=None),
    Scenario("unreadable list file is kept as a backup",
             list_file=DIRECTORY,
             steps=[Box("error", r"Datei {list} kann nicht geöffnet werden\. .+\.\n"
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
    Scenario("add a letter the list cannot hold",
             list_file=A,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://łódź.example/"),
                    Box("error", r".*ł.*kann in der Liste nicht gespeichert werden\..*")],
             list_after=A, untouched=True),
    Scenario("delete the selected entry",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(1), Click("BitBtn2"), NoBox()],
             list_after=b"a\r\nc\r\n"),
    Scenario("delete from the menu acts on the selection, not on the row under the pointer",
             list_file=b"a\r\nb\r\nc\r\n",
             steps=[MainWindow(), SelectRow(0), ContextMenu("Lschen1", row=2)],
             list_after=b"b\r\nc\r\n"),
    Scenario("delete with nothing selected writes the list again",
             list_file=b"a\nb",
             steps=[MainWindow(), Click("BitBtn2"), NoBox()],
             list_after=b"a\r\nb\r\n"),
    Scenario("delete the last entry",
             list_file=b"only\r\n",
             steps=[MainWindow(), SelectRow(0), ContextMenu("Lschen1")],
             list_after=b""),
    Scenario("read-only list file",
             list_file=A, read_only=True,
             steps=[MainWindow(), Click("BitBtn1"), InputDialog("http://b.example/"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. .+\.'),
                    SelectRow(0), Click("BitBtn2"),
                    Box("error", r'Datei "{list}" kann nicht erstellt werden\. .+\.')],
             list_after=A, untouched=True),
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
    Scenario("create twice confirms twice",
             list_file=b"http://a.example/\r\nhttp://b.example/\r\n",
             steps=[MainWindow(),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"),
                    Click("BitBtn3"), Box("info", r"Ihre Startseite wurde gespeichert!"), NoBox()],
             list_after=b"http://a.example/\r\nhttp://b.example/\r\n", untouched=True,
             page_entries=[b"http://a.example/", b"http://b.example/"],
             start_page_set=True),
    Scenario("create without a browser profile",
             list_file=A, profile=False,
             steps=[MainWindow(), Click("BitBtn3"),
                    Box("error", r"Fehler beim Setzen der Daten für 'Start Page'"), NoBox()],
             list_after=A, untouched=True,
             page_entries=[b"http://a.example/"]),
]
