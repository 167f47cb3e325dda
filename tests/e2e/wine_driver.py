"""The Windows driver: Pirolan.exe under Wine (wine64) in a throw-away prefix
on the virtual screen (screen.py), read from another process as a screen
reader reads it (tests/win32/window_probe.cpp); the browser setting read with
``wine reg query``.

Wine runs the windows unmanaged (there is no window manager): each X window
is a whole Windows window, frame and caption drawn by Wine inside it.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.parse

from driver import (Driver, DriverError, SeenBox, make_program_folder, program_paths,
                    rename_folder)
from linux_driver import (MWM_CLOSE, MWM_MAXIMIZE, MWM_MINIMIZE, MWM_RESIZE, file_url_path,
                          firefox_homepage)
from screen import SIZE, Screen, dark_lines, red_pixels

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")

TITLE = "Pirolan 1.0"
BROWSER_KEY = r"HKCU\Software\Microsoft\Internet Explorer\Main"
# Values a user's browser key holds beside the start page; they must survive.
OTHER_VALUES = {"Search Page": "http://www.example.com/suche", "Window Title": "Internet"}
# Firefox as a Windows user has it in AppData\Roaming\Mozilla\Firefox: the
# profile of the installation, and a placeholder profile Firefox made once,
# marked as the default, that must stay untouched.
FIREFOX_INSTALL = "308046B0AF4A39CB"
FIREFOX_USED = "Profiles/e2e0001.default-release"
FIREFOX_PLACEHOLDER = "Profiles/e2e0002.default"
FIREFOX_PREFS = 'user_pref("browser.shell.checkDefaultBrowser", false);\r\n'
# The Chromium family's data folders below %LOCALAPPDATA%, made when a
# scenario names the browser: the program must name it and never write there.
CHROMIUM_FOLDERS = {"Microsoft Edge": r"Microsoft\Edge\User Data",
                    "Google Chrome": r"Google\Chrome\User Data"}
# A fixed (dialog) frame is 3 pixels on every side, in Windows as in Wine.
FIXED_FRAME = 3
# Each box's stop icon is its only strongly red thing.
RED_PIXELS = 40
# The list's sunken edge (WS_EX_CLIENTEDGE), in pixels at any dots per inch.
LIST_EDGE = 2


def read_layout(res_dir):
    """The windows' layouts: from res/pirolan.rc which controls each dialog
    holds, from res/layout.h their rectangles in pixels at 96 dpi, by layout
    name as the names in the layout table are spelt, matched without case
    (IDC_BITBTN1 -> "bitbtn1", IDOK -> "idok"), with each dialog's client
    size as "size"; each menu's item names in order; the control ids of
    res/resource.h by layout name."""
    defines = {}
    for header in ("layout.h", "resource.h"):
        for line in open(os.path.join(res_dir, header), encoding="utf-8"):
            if m := re.match(r"#define (\w+) (\d+(?:, \d+)*)\s*$", line):
                defines[m.group(1)] = tuple(int(v) for v in m.group(2).split(", "))
    dialogs, menus, current, menu = {}, {}, None, None
    for line in open(os.path.join(res_dir, "pirolan.rc"), encoding="utf-8"):
        if m := re.match(r"(\w+) DIALOGEX \d+, \d+, (CLIENT_\w+)", line):
            current = dialogs[m.group(1)] = {"size": defines[m.group(2)]}
        elif m := re.match(r"(\w+) MENU\b", line):
            menu = menus[m.group(1)] = []
        elif menu is not None and "MENUITEM" in line:
            menu += [name.lower() for name in re.findall(r'MENUITEM "[^"]*", IDM_(\w+)', line)]
        elif current is not None:
            for name in re.findall(r"\bRECT_(\w+)", line):
                current[name.lower()] = defines["RECT_" + name]
    ids = {name[4:].lower(): value[0] for name, value in defines.items() if name.startswith("IDC_")}
    return dialogs, menus, ids


def list_rows(list_file):
    """The rows a list file at start gives: its lines (CR LF, CR or LF; a NUL
    ends it) in the system's code page, Windows-1252; none without a file."""
    if not isinstance(list_file, bytes):
        return []
    lines = re.split(rb"\r\n|\r|\n", list_file.split(b"\0")[0])
    if lines[-1] == b"":
        lines.pop()
    return [line.decode("cp1252", errors="replace") for line in lines]


def control_key(name):
    """A layout name as the resource script spells it, lower case:
    "BitBtn1" -> "bitbtn1", "OkButton" -> "idok"."""
    return {"okbutton": "idok", "cancelbutton": "idcancel"}.get(name.lower(), name.lower())


class WineDriver(Driver):
    """Works the Windows program on the screen the Linux driver uses too
    (Wine takes WM_DELETE_WINDOW as the close box and reads the X clipboard);
    everything that knows Wine or Windows is here."""

    has_browser = False  # Debian's Wine has no engine for Internet Explorer's pages
    has_window_manager = False  # Wine draws the frames of its unmanaged windows itself
    # Wine's German system texts; a folder does not open as a file.
    reasons = {"missing": "Datei nicht gefunden", "denied": "Zugriff verweigert",
               "directory": "Zugriff verweigert"}

    def __init__(self, build_dir, repo_root, dpi=96):
        self.program = os.path.join(build_dir, "app", "Pirolan.exe")
        # Reads the window from outside, as a screen reader does (tests/win32/window_probe.cpp).
        self.probe = os.path.join(build_dir, "tests", "window_probe.exe")
        for needed in (self.program, self.probe):
            if not os.path.isfile(needed):
                raise DriverError(f"no program at {needed}")
        self.dialogs, self.menus, self.ids = read_layout(os.path.join(repo_root, "res"))
        self.dpi = dpi
        self.screen = Screen(self._windows)

    # -- the display and the prefix ----------------------------------------

    def open_session(self, work_dir, need_browser):
        self.work_dir = work_dir
        # One prefix for the whole run; never the user's ~/.wine.
        self.screen.open(work_dir, HOME=os.environ.get("HOME", work_dir),
                         WINEPREFIX=os.path.join(work_dir, "wineprefix"), WINEDEBUG="-all",
                         WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="de_DE.UTF-8")
        self.env = self.screen.env
        self._run(WINESERVER, "-p", check=False)
        self._run(WINE, "wineboot", "-i", check=False, timeout=180)
        # No window manager: Wine places the windows and draws their frames,
        # and does not wait for a manager's answer each time one hides.
        self._reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")
        # The monitor's dots per inch, as the prefix's LogPixels.
        self._reg("add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                  str(self.dpi), "/f")
        app_data = self._run(WINE, "cmd", "/c", "echo %APPDATA%").strip()
        self.firefox_root = os.path.join(self._unix_path(app_data), "Mozilla", "Firefox")
        self.local_app_data = self._unix_path(
            self._run(WINE, "cmd", "/c", "echo %LOCALAPPDATA%").strip())

    def close_session(self):
        self._run(WINESERVER, "-k", check=False)
        self.screen.close()

    def _run(self, *args, check=True, timeout=30):
        # Wine's console tools answer in the OEM code page: only ASCII is read.
        return self.screen.run(*args, check=check, timeout=timeout)

    def _reg(self, *args):
        return self._run(WINE, "reg", *args, check=False)

    # -- one scenario -------------------------------------------------------

    def prepare(self, scenario):
        # The program folder and list file; Wine shows a file without write
        # permission as read-only.
        self.base = tempfile.mkdtemp(dir=self.work_dir, prefix="scenario-")
        paths = make_program_folder(self.base, scenario, self.program)
        self.program_dir = os.path.dirname(paths.list_file)
        self.scenario = scenario
        self.main = self.dialog = self.menu = self.box = None
        self.in_field = False
        self.rows = list_rows(scenario.list_file)
        self.pitch = None
        self.clients = {}
        self._reg("delete", BROWSER_KEY, "/f")
        shutil.rmtree(self.firefox_root, ignore_errors=True)
        if scenario.has("Internet Explorer"):
            for name, value in OTHER_VALUES.items():
                self._reg("add", BROWSER_KEY, "/v", name, "/d", value, "/f")
        if scenario.has("Firefox"):
            self._make_firefox_profiles()
        for browser, folder in CHROMIUM_FOLDERS.items():
            path = os.path.join(self.local_app_data, *folder.split("\\"))
            shutil.rmtree(os.path.dirname(path), ignore_errors=True)
            # Only where a scenario names it: every other one has none.
            if isinstance(scenario.profile, list) and browser in scenario.profile:
                os.makedirs(path)
        return paths

    def _make_firefox_profiles(self):
        root = self.firefox_root
        for profile in (FIREFOX_USED, FIREFOX_PLACEHOLDER):
            os.makedirs(os.path.join(root, profile))
        install = f"[Install{FIREFOX_INSTALL}]\r\nDefault={FIREFOX_USED}\r\nLocked=1\r\n"
        with open(os.path.join(root, "profiles.ini"), "w", newline="") as f:
            f.write(f"[Profile1]\r\nName=default\r\nIsRelative=1\r\nPath={FIREFOX_PLACEHOLDER}\r\n"
                    f"Default=1\r\n\r\n[Profile0]\r\nName=default-release\r\nIsRelative=1\r\n"
                    f"Path={FIREFOX_USED}\r\n\r\n[General]\r\nStartWithLastProfile=1\r\n"
                    f"Version=2\r\n\r\n{install}")
        with open(os.path.join(root, "installs.ini"), "w", newline="") as f:
            f.write(install.replace("[Install", "["))
        with open(os.path.join(root, FIREFOX_USED, "user.js"), "w", newline="") as f:
            f.write(FIREFOX_PREFS)
        with open(os.path.join(root, FIREFOX_PLACEHOLDER, "times.json"), "w") as f:
            f.write('{"created":1700000000000}')

    def shown_path(self, path):
        # Wine's drive Z: is the root.
        return "Z:" + path.replace("/", "\\")

    def _unix_path(self, windows_path):
        return self._run(WINE, "winepath", "-u", windows_path).strip()

    def start(self):
        # Started from elsewhere: the program finds its files beside itself.
        self.screen.start([WINE, os.path.join(self.program_dir, "Pirolan.exe")], self.base,
                          self.base)

    def close_program(self):
        return self.screen.stop(self.main)

    def rename_program_folder(self, new_name):
        self.program_dir = rename_folder(self.program_dir, new_name)
        return program_paths(self.program_dir)

    # -- windows ------------------------------------------------------------

    def _windows(self):
        """The program's mapped windows: (id, title, Motif functions)."""
        out = self._run("xdotool", "search", "--onlyvisible", "--classname", "pirolan.exe",
                        check=False)
        found = []
        for wid in out.split():
            props = self._run("xprop", "-id", wid, "_NET_WM_NAME", "_MOTIF_WM_HINTS", check=False)
            name = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
            motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", props)
            functions = int(motif.group(1).split(", ")[1], 16) if motif else 0
            found.append((int(wid), name.group(1) if name else "", functions))
        return found

    def _client(self, wid):
        """The client area of the main window or of the input dialog, as
        (width, height, left, top) on the screen, read from outside: frame
        and caption grow with the dots per inch."""
        if wid not in self.clients:
            which = "main" if wid == self.main else "input"
            self.clients[wid] = tuple(int(v) for v in self._probe("client", which).split())
        return self.clients[wid]

    def _main_window(self):
        # Of the windows titled "Pirolan 1.0" only the main window can be
        # minimised. Wine drops that while a box disables the window, so it
        # is found once, with nothing open in front of it.
        if self.main is None:
            self.main = self.screen.wait_for("main window",
                                             lambda w: w[1] == TITLE and w[2] & MWM_MINIMIZE)
        return self.main

    def _point(self, dialog, wid, control, fx=0.5, fy=0.5):
        """A point inside a control, in screen pixels: the layout's pixels
        scaled by the client's size."""
        layout = self.dialogs[dialog]
        x, y, w, h = layout[control_key(control)]
        width, height, ox, oy = self._client(wid)
        sx, sy = width / layout["size"][0], height / layout["size"][1]
        return int(ox + (x + w * fx) * sx), int(oy + (y + h * fy) * sy)

    def _probe(self, *command, tries=3):
        """What window_probe.exe prints (UTF-8) about the program's window.
        Asked up to three times: on a busy machine one answer came back with
        exit code 1 while the window was there, and the same run again passed."""
        for attempt in range(tries):
            r = subprocess.run([WINE, self.probe, *command], env=self.env, capture_output=True,
                               timeout=30)
            if r.returncode == 0:
                return r.stdout.decode("utf-8")
            if attempt + 1 < tries:
                time.sleep(0.5)
        raise DriverError(f"window_probe {' '.join(command)}: exit code {r.returncode}")

    def _scaled_problem(self, what, got, pixels):
        """A measure against the layout's: exact at 96 dpi, within a pixel of
        pixels × dpi/96 elsewhere."""
        miss = abs(got - pixels * self.dpi / 96)
        return [f"{what} is {got} at {self.dpi} dpi, for {pixels} at 96 dpi"] \
            if miss > (0 if self.dpi == 96 else 1) else []

    def check_main_window(self):
        wid = self._main_window()
        problems = []
        x, y, w, h = self.screen.geometry(wid)
        layout = self.dialogs["IDD_FORM1"]
        client = self._client(wid)
        problems += self._scaled_problem("client width", client[0], layout["size"][0])
        problems += self._scaled_problem("client height", client[1], layout["size"][1])
        cx, cy = (SIZE[0] - w) / 2, (SIZE[1] - h) / 2
        if abs(x - cx) > 1 or abs(y - cy) > 1:
            problems.append(f"at {x},{y}, not centred")
        props = self._run("xprop", "-id", str(wid), "_NET_WM_NAME", "_MOTIF_WM_HINTS", "_NET_WM_ICON")
        if f'_NET_WM_NAME(UTF8_STRING) = "{TITLE}"' not in props:
            problems.append("title: " + props.splitlines()[0])
        motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", props)
        functions = int(motif.group(1).split(", ")[1], 16)
        wanted = MWM_MINIMIZE | MWM_CLOSE
        if functions & (MWM_RESIZE | MWM_MAXIMIZE) or functions & wanted != wanted:
            problems.append(f"window functions {functions:#x}")
        # The window's big and small icons, from the eight sizes of the file.
        sizes = {int(s) for s in re.findall(r"Icon \((\d+) x \1\)", props)}
        if not {round(16 * self.dpi / 96), round(32 * self.dpi / 96)} <= sizes:
            problems.append(f"icon sizes {sorted(sizes)}")
        # Every control where the layout puts it, read from outside.
        placed = {}
        for line in self._probe("rects").splitlines():
            values = [int(v) for v in line.split()]
            placed[values[0]] = values[1:]
        for name, rect in layout.items():
            if name == "size":
                continue
            got = placed.get(self.ids[name])
            if got is None:
                problems.append(f"no {name}")
                continue
            for what, g, want in zip(("left", "top", "width", "height"), got, rect):
                problems += self._scaled_problem(f"{name} {what}", g, want)
        # The rows as a screen reader reads them: the list file's entries.
        rows = self._probe("rows").split("\n")[:-1]
        if rows != self.rows:
            problems.append(f"rows read from outside: {rows!r}, not {self.rows!r}")
        return problems

    def click(self, control):
        wid = self._main_window()
        self.screen.click_at(*self._point("IDD_FORM1", wid, control))

    def select_row(self, row):
        self.screen.click_at(*self._list_point(0))
        for _ in range(row):
            self.screen.key("Down")

    def list_key(self, key):
        self.screen.key(key)  # the list has the focus, as in the Linux window

    def click_list(self, row):
        self.screen.click_at(*self._list_point(row))

    def double_click_row(self, row):
        self.screen.double_click_at(*self._list_point(row))

    def _list_point(self, row):
        wid = self._main_window()
        if row is None:
            # Low in the list, below the rows of these lists.
            return self._point("IDD_FORM1", wid, "ListBox1", 0.5, 0.92)
        x, y = self._point("IDD_FORM1", wid, "ListBox1", 0, 0)
        pitch = self.row_pitch()
        return x + 20, y + 2 + row * pitch + pitch // 2

    def row_pitch(self):
        """The list's rows are as high as its font's cell (Arial 11 px, here
        Liberation Sans: 12 pixels at 96 dpi), read from outside."""
        if self.pitch is None:
            self.pitch = int(self._probe("rowheight"))
        return self.pitch

    def drag_row(self, from_row, before_row, shot_path):
        x, y = self._list_point(from_row)
        pitch = self.row_pitch()
        rows = len(self.shown_rows()[0])
        left, top, width, height = self._list_inside()
        # The gap's line in screen pixels; a row dropped there comes before row before_row.
        gap = top + before_row * pitch
        self.screen.press_and_move(x, y, gap + 1)
        ppm = self.screen.area(left, top, width, height)
        self.screen.shoot_around([self._main_window()], shot_path, margin=20)
        self._run("xdotool", "mouseup", "1")
        # The line: as thick as a sixth of a row (two pixels at least),
        # centred on the gap, kept inside the rows at the first and last gap.
        thick = max(2, pitch // 6)
        bar = min(max(before_row * pitch - thick // 2, 0), rows * pitch - thick)
        lines = dark_lines(ppm)
        if lines != list(range(bar, bar + thick)):
            return [f"drop line at pixel lines {lines} of the list, not {bar} to {bar + thick - 1}"]
        return []

    def _list_inside(self):
        """The list's inside (within its sunken edge) on the screen: left,
        top, width, height."""
        wid = self._main_window()
        left, top = self._point("IDD_FORM1", wid, "ListBox1", 0, 0)
        right, bottom = self._point("IDD_FORM1", wid, "ListBox1", 1, 1)
        return left + LIST_EDGE, top + LIST_EDGE, right - left - 2 * LIST_EDGE, \
            bottom - top - 2 * LIST_EDGE

    def panel_text(self, index):
        return self._probe("panel", str(index)).removesuffix("\n")

    def shown_rows(self):
        return self._probe("rows").split("\n")[:-1], int(self._probe("selected"))

    def field_text(self):
        return self._probe("field").removesuffix("\n")

    def replace_field_text(self, text):
        # Clicked first: keys alone can come to a dialog before its field has the focus.
        self.screen.click_at(*self._point("IDD_INPUTQUERY", self.dialog, "Value"))
        self._run("xdotool", "key", "End", "shift+Home")
        if text:
            self.type_text(text)
        else:
            self.screen.key("BackSpace")

    def open_context_menu(self, row, key=None):
        if key:
            self.screen.key(key)
        else:
            self.screen.click_at(*self._list_point(row), button=3)
        self.menu = self.screen.wait_for("context menu", lambda w: w[1] == "")

    def _menu_item_point(self, item):
        names = self.menus["IDM_POPUPMENU1"]
        x, y, w, h = self.screen.geometry(self.menu)
        # The menu's frame is as thick as a fixed window's.
        pitch = (h - 2 * FIXED_FRAME) / len(names)
        return x + w // 2, int(y + FIXED_FRAME + pitch * names.index(item.lower()) + pitch / 2)

    def hover_menu_item(self, item):
        self._run("xdotool", "mousemove", *map(str, self._menu_item_point(item)))
        time.sleep(0.1)  # the menu repaints the item under the pointer

    def click_menu_item(self, item):
        self.screen.click_at(*self._menu_item_point(item))
        self.screen.handled.add(self.menu)

    def wait_input_dialog(self, caption):
        self.dialog = self.screen.wait_dialog(caption)
        self.in_field = True

    def type_text(self, text):
        """Types text. A letter the keyboard map lacks is put on a spare key
        on the fly, and only while it is typed: it gets a moment of its own,
        and a long key press, so that Wine reads the key with the new map.
        On a busy machine such a key can still be lost on its way: in the
        input dialog, whose field starts empty or selected, the field is read
        back and typed again, twice at most, until it shows the text."""
        self._type(text)
        for _ in range(2 if self.in_field and not text.isascii() else 0):
            if self.field_text() == text:
                return
            self.screen.click_at(*self._point("IDD_INPUTQUERY", self.dialog, "Value"))
            self._run("xdotool", "key", "End", "shift+Home")
            self._type(text)

    def _type(self, text):
        for run in re.findall(r"[\x20-\x7e]+|[^\x20-\x7e]", text):
            self.screen.type(run, delay=30 if run.isascii() else 400)
            if not run.isascii():
                time.sleep(0.2)

    def key(self, name):
        self.in_field = False  # a key alone ends the dialog, or acts in the list
        self.screen.key(name)

    def paste(self, data):
        self.screen.paste(data)

    def click_dialog_button(self, control):
        self.in_field = False
        self.screen.click_at(*self._point("IDD_INPUTQUERY", self.dialog, control))
        self.screen.handled.add(self.dialog)

    def _is_box(self, w):
        """Any window but the main window, the input dialog and a menu
        (untitled), whatever its title: the runner checks that. Until the
        main window is known, it is the one that can be minimised."""
        return (w[0] not in (self.main, self.dialog) and w[1] != ""
                and not (self.main is None and w[2] & MWM_MINIMIZE))

    def wait_box(self, shot_path):
        self.box = self.screen.wait_for("message box", self._is_box)
        _, _, w, h = self.screen.geometry(self.box)
        red = red_pixels(self.screen.painted(self.box))
        self.screen.shoot(self.box, shot_path)
        title, _, text = self._probe("box").removesuffix("\n").partition("\n")
        return SeenBox(title, "error" if red > RED_PIXELS else "info", text, (w, h), shot_path)

    def close_box(self):
        self.screen.close_box(self.box)

    def open_windows(self):
        return [repr(w[1]) for w in self._windows()
                if w[0] != self.main and w[0] not in self.screen.handled]

    def screenshot(self, what, path):
        main = self._main_window()
        self.screen.shoot_around({"window": [main], "dialog": [self.dialog],
                                  "menu": [main, self.menu]}[what], path)

    # -- the browser setting -----------------------------------------------

    def _browser_values(self):
        out = self._reg("query", BROWSER_KEY)
        return dict(re.findall(r"^\s+(.+?)\s+REG_SZ\s+(.*?)\s*$", out, re.M))

    def browsers(self):
        return ["Internet Explorer", "Firefox"]

    def _windows_to_unix(self, value):
        """A path of the Windows side as a path of this machine (Wine's drive
        Z: is the root), so it compares with the page file's path."""
        if value is None or not re.match(r"[A-Za-z]:[\\/]", value):
            return value
        return self._unix_path(value.replace("/", "\\"))

    def _user_js(self, profile=FIREFOX_USED):
        path = os.path.join(self.firefox_root, profile, "user.js")
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            return f.read()

    def clipboard_text(self):
        """Read by another Windows program, as it would paste it."""
        return self._probe("clipboard").removesuffix("\n")

    def page_url(self, page_file):
        """The page's Windows path as the program writes its file: URL."""
        windows = self._run(WINE, "winepath", "-w", page_file).strip().replace("\\", "/")
        return "file:///" + windows[:2] + urllib.parse.quote(windows[2:].encode(), safe="/")

    def start_pages(self):
        """Internet Explorer's "Start Page" value (a plain path) and the home
        page of Firefox's installation profile (a file: URL)."""
        firefox = firefox_homepage(os.path.join(self.firefox_root, FIREFOX_USED))
        if firefox and firefox.startswith("file:///"):
            firefox = file_url_path("file://" + firefox[len("file:///"):])
        return {"Internet Explorer": self._windows_to_unix(self._browser_values().get("Start Page")),
                "Firefox": self._windows_to_unix(firefox)}

    def stop_browsers(self):
        pass

    def browser_problems(self):
        problems = []
        for browser, folder in CHROMIUM_FOLDERS.items():
            path = os.path.join(self.local_app_data, *folder.split("\\"))
            if os.path.isdir(path) and os.listdir(path):
                problems.append(f"{browser}'s data folder was written")
        if not self.scenario.has("Internet Explorer"):
            if "HKEY_CURRENT_USER" in self._reg("query", BROWSER_KEY):
                problems.append("the browser key was created")
        else:
            values = self._browser_values()
            problems += [f"the browser key lost {name}" for name, value in OTHER_VALUES.items()
                         if values.get(name) != value]
        if not self.scenario.has("Firefox"):
            if os.path.exists(self.firefox_root):
                problems.append("a Firefox folder was made")
            return problems
        if self._user_js() != FIREFOX_PREFS:
            problems.append("Firefox's user.js changed")
        placeholder = os.path.join(self.firefox_root, FIREFOX_PLACEHOLDER)
        if sorted(os.listdir(placeholder)) != ["times.json"]:
            problems.append(f"the placeholder profile holds {sorted(os.listdir(placeholder))}")
        return problems

    def open_browser(self, browser, wanted_title, requested, timeout, shot_path, after_load=None):
        return ["no browser opens pages under Wine (has_browser is False)"]

    def follow_page_link(self):
        return False

    def browser_back(self):
        pass

    def browser_title(self):
        return ""
