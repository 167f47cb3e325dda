"""What the scenario runner needs from a platform: a driver.

A driver starts the real program in a fresh program directory, acts on it as
a person would (mouse and keyboard through the window system) and looks at
what appears on screen. Everything platform-specific lives behind this
interface; scenarios.py and runner.py never touch the window system.
"""

import os
import shutil
from dataclasses import dataclass


class DriverError(Exception):
    """Something the scenario waited for did not happen."""


@dataclass
class Paths:
    program_dir: str  # the directory holding the copied program, with its separator
    list_file: str
    page_file: str


@dataclass
class SeenBox:
    title: str         # as the window shows it
    kind: str          # "error" (stop icon) or "info" (no icon)
    text: str          # its labels, one a line, as a screen reader reads them
    size: tuple        # (width, height) of the box window
    screenshot: str | None = None


def program_paths(program_dir):
    """The files of a program in this folder."""
    return Paths(program_dir + "/", os.path.join(program_dir, "webseiten.txt"),
                 os.path.join(program_dir, "prl.htm"))


def rename_folder(folder, new_name):
    """Renames a folder within its parent, as a user would in a file
    manager; returns its new path."""
    new = os.path.join(os.path.dirname(folder), new_name)
    os.rename(folder, new)
    return new


def make_program_folder(base, scenario, program):
    """The folder scenario.folder in base, holding a copy of the program and
    the scenario's list file (bytes, none, or a directory in its place),
    made read-only if asked."""
    program_dir = os.path.join(base, scenario.folder)
    os.mkdir(program_dir)
    shutil.copy2(program, program_dir)
    paths = program_paths(program_dir)
    if isinstance(scenario.list_file, bytes):
        with open(paths.list_file, "wb") as f:
            f.write(scenario.list_file)
    elif scenario.list_file == "directory":
        os.mkdir(paths.list_file)
        with open(os.path.join(paths.list_file, "inside"), "wb") as f:
            f.write(b"x")
    if scenario.read_only:
        os.chmod(paths.list_file, 0o444)
    return paths


class Driver:
    """The interface; a platform implements every method."""

    # False where no browser can open the start page: a scenario that opens
    # one cannot run its main step then, and the runner reports it as not run.
    has_browser = True
    # True where the driver can run a scenario under a window manager
    # (scenario.window_manager); the runner skips those scenarios elsewhere.
    has_window_manager = False
    # The system's reasons for failures the scenarios cause, in German, as the
    # program shows them: "missing" (no such file), "denied" (no permission),
    # "directory" (a folder where a file should be).
    reasons = {}

    # -- a whole run --------------------------------------------------------

    def open_session(self, work_dir, need_browser):
        """Prepares the screen (a virtual display or a desktop) for the run;
        need_browser: some scenario will open the real browser."""
        raise NotImplementedError

    def close_session(self):
        raise NotImplementedError

    def shown_path(self, path):
        """A path of this machine as the program names it in its texts."""
        return path

    # -- one scenario -------------------------------------------------------

    def prepare(self, scenario) -> Paths:
        """A fresh program directory (named scenario.folder) holding a copy of
        the built program and the scenario's list file (bytes, none, or an
        unreadable one), the list file made read-only if asked, and a user
        whose browser settings exist (scenario.profile) or not, with the
        browsers of scenario.running open; a window manager for the program's
        run if scenario.window_manager. Returns the paths the program will
        use."""
        raise NotImplementedError

    def start(self):
        """Starts the program; returns at once."""
        raise NotImplementedError

    def check_main_window(self) -> list:
        """Waits for the main window; returns what is wrong with its title,
        client size (321 x 231), centring on the screen, fixed border without
        a maximise box, and icon (empty list: all well)."""
        raise NotImplementedError

    def check_frame(self, shot_path) -> list:
        """Under a window manager: returns what is wrong with the frame the
        manager gave the main window (it must offer moving, minimising and
        closing, neither resizing nor maximising, and draw no resize
        handles) and whether it maximises or resizes the window when asked
        to; screenshots the frame to shot_path (None: no screenshot)."""
        raise NotImplementedError

    def click(self, control):
        """Left-clicks a main window control, found by its layout name."""
        raise NotImplementedError

    def select_row(self, row):
        """Clicks the list's first row, then presses Down row times."""
        raise NotImplementedError

    def click_list(self, row):
        """Left-clicks the list over row, or below the rows (None)."""
        raise NotImplementedError

    def screen_reader_problems(self, dialog) -> list:
        """Reads the program through the accessibility bus; returns what is
        wrong with the main window's role and name and the list's name, and
        with dialog (a caption) with the field of that input dialog, which
        must be labelled by its prompt (empty list: all well)."""
        raise NotImplementedError

    def dialog_frame_problems(self, title) -> list:
        """Under a window manager: waits for the program's dialog or box with
        this title, checks that it is a dialog transient for the main window,
        asks the manager to minimise it and returns what went wrong: the
        dialog or the main window gone from the screen (empty list: all
        well)."""
        raise NotImplementedError

    def drag_row(self, from_row, before_row, shot_path) -> list | None:
        """Presses the left button on row from_row, moves the pointer in steps
        to the gap before row before_row (the row count: the space below the
        last row), screenshots the screen around the main window to shot_path
        (None: no screenshot) while the button is down, and releases it.
        Returns what is wrong with the drop indicator seen then (empty list:
        all well; None: the driver cannot tell)."""
        raise NotImplementedError

    def list_key(self, key):
        """Presses a key (an xdotool key name: "alt+Up", "F2", "Delete")
        while the list has the focus, giving it the focus first as a user
        would if it has not."""
        raise NotImplementedError

    def double_click_row(self, row):
        """Double-clicks the list's row with the left button."""
        raise NotImplementedError

    def shown_rows(self) -> tuple | None:
        """(the list's rows as the window shows them, in order, UTF-8 texts;
        the selected row or -1), None where the driver cannot read them."""
        raise NotImplementedError

    def open_context_menu(self, row, key=None):
        """Right-clicks the list over row (None: below the rows), or with a
        key (an xdotool key name: "shift+F10", "Menu") presses it while the
        list has the focus; waits for the context menu."""
        raise NotImplementedError

    def hover_menu_item(self, item):
        """Moves the pointer over an item of the open context menu, found by
        its layout name, so that it shows as selected."""
        raise NotImplementedError

    def click_menu_item(self, item):
        """Clicks that item."""
        raise NotImplementedError

    def wait_input_dialog(self, caption):
        """Waits for the input dialog with this caption and gives it the
        keyboard focus."""
        raise NotImplementedError

    def field_text(self) -> str | None:
        """The text in the open input dialog's field, None where the driver
        cannot read it."""
        raise NotImplementedError

    def replace_field_text(self, text):
        """Replaces all of the field's text by text, typed on the keyboard
        (an empty text leaves the field empty)."""
        raise NotImplementedError

    def type_text(self, text):
        """Types text (UTF-8) on the keyboard into the focused field."""
        raise NotImplementedError

    def paste(self, data):
        """Puts data (bytes, UTF-8 text) on the clipboard as another program
        would, then presses Ctrl+V in the focused field."""
        raise NotImplementedError

    def clipboard_text(self) -> str | None:
        """The clipboard's text, read by another program as a paste would."""
        raise NotImplementedError

    def page_url(self, page_file) -> str:
        """The file: URL the program gives the browsers for the page file."""
        raise NotImplementedError

    def rename_program_folder(self, new_name) -> Paths:
        """Renames the folder holding the running program to new_name, in
        the same parent folder; returns the paths the program must use now."""
        raise NotImplementedError

    def key(self, name):
        """Presses a key: "Return", "Escape", "Down"."""
        raise NotImplementedError

    def click_dialog_button(self, control):
        """Clicks a control of the input dialog by its layout name."""
        raise NotImplementedError

    def wait_box(self, shot_path) -> SeenBox:
        """Waits for a message box of the program, whatever its title;
        screenshots it to shot_path (None: no screenshot) and returns what it
        showed: its title and text as read from the window. The box stays
        open."""
        raise NotImplementedError

    def close_box(self):
        """Closes the open message box with its OK button."""
        raise NotImplementedError

    def open_windows(self) -> list:
        """Titles of the program's dialogs and boxes on screen now."""
        raise NotImplementedError

    def panel_text(self, index):
        """The text of the status bar's panel index as a screen reader reads
        it, None where the driver cannot read it."""
        raise NotImplementedError

    def screenshot(self, what, path):
        """Saves as a PNG the main window ("window"), the open input dialog
        ("dialog"), or the screen around the main window and its open context
        menu ("menu")."""
        raise NotImplementedError

    def close_program(self) -> int:
        """Closes the main window as its close box would, and ends the
        scenario's window manager; returns the program's exit code."""
        raise NotImplementedError

    def browsers(self) -> list:
        """The names of the browsers the user has (whose start page
        start_pages reports and open_browser opens)."""
        raise NotImplementedError

    def start_pages(self) -> dict:
        """Browser name -> the file the program left as that browser's start
        page (a path of this machine), None if none is set."""
        raise NotImplementedError

    def stop_browsers(self):
        """Ends the browsers the scenario had running (scenario.running)."""
        raise NotImplementedError

    def browser_problems(self) -> list:
        """Checks the user's browser settings beside the start page survived
        the program's update (empty list: all well)."""
        raise NotImplementedError

    def open_browser(self, browser, wanted_title, requested, timeout, shot_path, after_load=None):
        """Starts the user's real browser as the user would, without a URL, waits until
        requested() (a callable) is true and a browser window's title holds
        wanted_title, screenshots that window to shot_path (if not None), runs
        after_load() (if given; it returns problems) while the browser is still
        open, then closes the browser. Returns what went wrong (empty list: all
        well)."""
        raise NotImplementedError

    def follow_page_link(self):
        """Clicks the first link of the page in the open browser's window;
        False when the page shows none."""
        raise NotImplementedError

    def browser_back(self):
        """Goes back in the open browser's history, as Alt+Left does."""
        raise NotImplementedError

    def browser_title(self):
        """The open browser window's title now."""
        raise NotImplementedError
