"""The Windows program under Wine, used as a person would use it.

Pirolan.exe runs from a temporary program folder in a throw-away Wine prefix
on a private Xvfb display. Wine's windows are X windows, so xdotool clicks
and types into them; what the program did shows in its files, in the
registry (``wine reg query``) and in the boxes that appeared. Never the
user's ~/.wine, never a shared display.
"""

import os
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")

TITLE = "Pirolan 1.0"
INPUT_TITLE = "Webseite hinzufügen"
BROWSER_KEY = r"HKCU\Software\Microsoft\Internet Explorer\Main"
START_PAGE = "Start Page"

# Client pixels of the main window's layout (96 dpi): where a person clicks.
CLIENT_SIZE = (321, 231)
BUTTONS = {"add": (52, 195), "delete": (148, 195), "create": (268, 195)}
FIRST_ROW = (60, 54)
LIST_BELOW_ROWS = (160, 170)  # low in the list, under the rows of a short list
MENU_ITEMS = {"add": 0, "delete": 1}

MWM_FUNC_MINIMIZE = 0x08
POLL = 0.05


@dataclass(frozen=True)
class Box:
    """A message box as a person sees it: its title, and whether it shows
    the red stop icon."""

    title: str
    stop: bool


def _run(args, env=None, check=True, **kwargs):
    # Wine's console tools answer in the OEM code page: only ASCII matters here.
    return subprocess.run(args, env=env, check=check, capture_output=True, text=True,
                          errors="replace", **kwargs)


class WineDriver:
    name = "wine"

    def __init__(self, build_dir):
        self.exe = Path(build_dir, "app", "Pirolan.exe").resolve()
        if not self.exe.is_file():
            raise FileNotFoundError(self.exe)
        self.root = None
        self.xvfb = None
        self.env = None
        self.program = None
        self.process = None
        self.main = None
        self.runs = 0

    # --- the session: one display and one prefix for many runs ----------

    def __enter__(self):
        self.root = Path(tempfile.mkdtemp(prefix="pirolan-wine-e2e."))
        read, write = os.pipe()
        # -displayfd picks a free display: other sessions may run Xvfb too.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + display, WINEPREFIX=str(self.root / "prefix"),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
        _run([WINE, "wineboot", "-i"], self.env, check=False)
        # No window manager here: Wine places the windows and draws their frames.
        self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")
        return self

    def __exit__(self, *exc):
        self.stop()
        _run([WINESERVER, "-k"], self.env, check=False)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def reg(self, *args):
        return _run([WINE, "reg", *args], self.env, check=False)

    def xdotool(self, *args, check=True):
        return _run(["xdotool", *args], self.env, check=check).stdout

    # --- one run of the program -----------------------------------------

    def launch(self, list_file=None, browser_key=True):
        """Starts Pirolan.exe from a fresh program folder holding list_file
        (bytes; None: no list file), with the browser's settings key present
        or deleted first. Returns once a window titled "Pirolan 1.0" shows."""
        self.stop()
        self.runs += 1
        self.program = self.root / f"program-{self.runs}"
        self.program.mkdir()
        shutil.copy(self.exe, self.program / "Pirolan.exe")
        if list_file is not None:
            (self.program / "webseiten.txt").write_bytes(list_file)
        self.main = None
        self.reg("delete", BROWSER_KEY, "/f")
        if browser_key:
            self.reg("add", BROWSER_KEY, "/f")
        self.process = subprocess.Popen([WINE, "Pirolan.exe"], cwd=self.program, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wait(lambda: self._windows(TITLE), "a window titled " + TITLE)

    def stop(self):
        if self.process and self.process.poll() is None:
            _run([WINESERVER, "-k"], self.env, check=False)
            self.process.wait()
        self.process = None

    def quit(self):
        """Closes the main window as a person would (Alt+F4); returns the
        program's exit code."""
        main = self.main_window()
        self._focus(main)
        self.xdotool("key", "alt+F4")
        try:
            return self.process.wait(timeout=10)
        finally:
            self.process = None

    # --- what a person does ---------------------------------------------

    def click_button(self, which):
        self._click_client(*BUTTONS[which])
        self.settle()

    def context_menu(self, which):
        """Right-clicks the list and picks a menu item with the keyboard."""
        self._click_client(*LIST_BELOW_ROWS, button=3)
        time.sleep(0.3)
        self.xdotool("key", *(["Down"] * (MENU_ITEMS[which] + 1)), "Return")
        self.settle()

    def add(self, text, via="button"):
        """The add command; text None presses Abbrechen."""
        if via == "button":
            self._click_client(*BUTTONS["add"])
        else:
            self._click_client(*LIST_BELOW_ROWS, button=3)
            time.sleep(0.3)
            self.xdotool("key", "Down", "Return")
        dialog = self._wait(lambda: self._windows(INPUT_TITLE), "the input dialog")[0]
        self._focus(dialog)
        if text is None:
            self.xdotool("key", "Escape")
        else:
            self._type(text)
            self.xdotool("key", "Return")
        self._wait(lambda: not self._windows(INPUT_TITLE), "the input dialog to close")
        self.settle()

    def select(self, row):
        """Clicks the first row, then walks down to row with the arrow keys."""
        self._click_client(*FIRST_ROW)
        if row:
            self.xdotool("key", *(["Down"] * row))
        self.settle()

    def delete(self, via="button"):
        if via == "button":
            self.click_button("delete")
        else:
            self.context_menu("delete")

    def create(self):
        self.click_button("create")

    def close_boxes(self):
        """Every message box now open, each closed with its OK button's key."""
        seen = []
        while True:
            boxes = self._boxes()
            if not boxes:
                return seen
            box = boxes[0]
            seen.append(Box(self.xdotool("getwindowname", box).strip(), self._shows_stop_icon(box)))
            self._focus(box)
            self.xdotool("key", "Return")
            self._wait(lambda: box not in self._boxes(), "the box to close")
            self.settle()

    # --- what a person can check afterwards -----------------------------

    def list_file(self):
        path = self.program / "webseiten.txt"
        return path.read_bytes() if path.exists() else None

    def page_file(self):
        path = self.program / "prl.htm"
        return path.read_bytes() if path.exists() else None

    def page_path(self):
        """The page file's full Windows path, as the program names it."""
        folder = _run([WINE, "winepath", "-w", str(self.program)], self.env).stdout.strip()
        return folder.rstrip("\\") + "\\prl.htm"

    def start_page(self):
        """The browser's start page value; None when the key or value is absent."""
        result = self.reg("query", BROWSER_KEY, "/v", START_PAGE)
        for line in result.stdout.splitlines():
            parts = line.strip().split("    ")
            if len(parts) == 3 and parts[0] == START_PAGE and parts[1] == "REG_SZ":
                return parts[2]
        return None

    def browser_key_exists(self):
        return self.reg("query", BROWSER_KEY).returncode == 0

    # --- helpers --------------------------------------------------------

    def settle(self):
        """Gives the program time to act on the last input and open a box."""
        time.sleep(0.4)

    def _wait(self, found, what, timeout=15):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = found()
            if value:
                return value
            time.sleep(POLL)
        raise TimeoutError("waited in vain for " + what)

    def _windows(self, title):
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return out.split()

    def _minimizable(self, window):
        # Only the main window has a minimize box; Wine tells X in the Motif hints.
        out = _run(["xprop", "-id", window, "_MOTIF_WM_HINTS"], self.env, check=False).stdout
        if "=" not in out:
            return False
        fields = [int(v.strip(), 16) for v in out.split("=", 1)[1].split(",")]
        return len(fields) > 1 and bool(fields[1] & MWM_FUNC_MINIMIZE)

    def main_window(self):
        """The main window: of the windows titled "Pirolan 1.0" the one with
        a minimize box. Wine drops that hint while a box disables the window,
        so it is looked up once, while nothing is open in front of it."""
        if self.main is None:
            self.main = self._wait(
                lambda: [w for w in self._windows(TITLE) if self._minimizable(w)],
                "the main window")[0]
        return self.main

    def _boxes(self):
        # Before the main window shows (an error while it is made), every
        # window with its title is a box.
        return [w for w in self._windows(TITLE)
                if w != self.main and (self.main is not None or not self._minimizable(w))]

    def _geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def _click_client(self, x, y, button=1):
        """Clicks at a point of the main window's client area. Wine draws the
        frame inside the X window: the borders are what is left around the
        client's known size."""
        main = self.main_window()
        g = self._geometry(main)
        border = (g["WIDTH"] - CLIENT_SIZE[0]) // 2
        left = g["X"] + border
        top = g["Y"] + g["HEIGHT"] - CLIENT_SIZE[1] - border
        self.xdotool("mousemove", str(left + x), str(top + y), "click", str(button))

    def _type(self, text):
        """Types text. A letter the keyboard map lacks is mapped to a spare
        key on the fly; each gets a moment of its own so Wine sees the new
        map before the key comes."""
        run = ""
        for ch in text + "\0":
            if ch.isascii() and ch != "\0":
                run += ch
                continue
            if run:
                self.xdotool("type", "--delay", "30", run)
                run = ""
            if ch != "\0":
                self.xdotool("type", ch)
                time.sleep(0.2)

    def _focus(self, window):
        self.xdotool("windowfocus", "--sync", window, check=False)
        time.sleep(0.1)

    def _shows_stop_icon(self, window):
        """The stop icon is the box's only strongly red thing."""
        out = _run(["import", "-window", window, "-depth", "8", "txt:-"], self.env).stdout
        red = 0
        for line in out.splitlines()[1:]:
            colour = line.split("(", 1)[1].split(")", 1)[0].split(",") if "(" in line else []
            if len(colour) >= 3:
                r, g, b = (float(c) for c in colour[:3])
                red += r > 180 and g < 90 and b < 90
        return red > 20
