"""What the scenario runner needs from a platform: a driver.

A driver starts the real program in a fresh program directory, acts on it as
a person would (mouse and keyboard through the window system) and looks at
what appears on screen. Everything platform-specific lives behind this
interface; scenarios.py and runner.py never touch the window system.
"""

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
    title: str
    kind: str          # "error" (stop icon) or "info" (no icon)
    text: str | None   # None where the platform gives no way to read it
    size: tuple        # (width, height) of the box window
    screenshot: str | None = None


class Driver:
    """The interface; a platform implements every method."""

    # False where no browser can open the start page: the runner then checks
    # the start page setting only, and says so.
    has_browser = True
    # True where the driver can run a scenario under a window manager
    # (scenario.window_manager); the runner skips those scenarios elsewhere.
    has_window_manager = False

    # -- a whole run --------------------------------------------------------

    def open_session(self, work_dir, need_browser):
        """Prepares the screen (a virtual display or a desktop) for the run;
        need_browser: some scenario will open the real browser."""
        raise NotImplementedError

    def close_session(self):
        raise NotImplementedError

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
        """Waits for a message box of the program; screenshots it to
        shot_path (None: no screenshot) and returns what it showed. The box
        stays open."""
        raise NotImplementedError

    def close_box(self):
        """Closes the open message box with its OK button."""
        raise NotImplementedError

    def open_windows(self) -> list:
        """Titles of the program's dialogs and boxes on screen now."""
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

    def open_browser(self, browser, wanted_title, requested, timeout, shot_path):
        """Starts the user's real browser as the user would, without a URL, waits until
        requested() (a callable) is true and a browser window's title holds
        wanted_title, screenshots that window to shot_path (if not None), then
        closes the browser. Returns what went wrong (empty list: all well)."""
        raise NotImplementedError
