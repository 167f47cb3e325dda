"""The Linux driver: the Qt program on a virtual X display (Xvfb), worked with
xdotool, looked at with xprop, xwininfo and ImageMagick's import, read as a
screen reader reads it (AT-SPI, with Debian's pyatspi), and the start page
opened in Debian's Firefox ESR."""

import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ET

from driver import Driver, DriverError, Paths, SeenBox

TITLE = "Pirolan 1.0"
SCREEN = (1280, 1024)
ICON_SIZES = {16, 24, 32, 48, 64, 72, 96, 128}
# The list's rows: Liberation Sans 11 px gives 13-pixel rows below a 1-pixel frame.
ROW_PITCH = 13
LIST_FRAME = 1

# A browser profile as a long-time user has it: no welcome pages, no
# restored tabs, no questions. These lines must survive the program's update.
QUIET_PREFS = [
    'user_pref("browser.startup.homepage_override.mstone", "ignore");',
    'user_pref("browser.aboutwelcome.enabled", false);',
    'user_pref("startup.homepage_welcome_url", "");',
    'user_pref("startup.homepage_welcome_url.additional", "");',
    'user_pref("startup.homepage_override_url", "");',
    'user_pref("browser.startup.page", 1);',
    'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
    'user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);',
    'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
    'user_pref("browser.sessionstore.resume_from_crash", false);',
    'user_pref("browser.shell.checkDefaultBrowser", false);',
    'user_pref("app.update.enabled", false);',
    'user_pref("browser.tabs.warnOnClose", false);',
]
PROFILE = "e2e.default-esr"
# Motif window manager hints. Functions: 0x02 resize, 0x08 minimise,
# 0x10 maximise, 0x20 close. Decorations: 0x04 resize handles, 0x20 minimise
# box, 0x40 maximise box.
MWM_RESIZE, MWM_MINIMIZE, MWM_MAXIMIZE, MWM_CLOSE = 0x02, 0x08, 0x10, 0x20
MWM_DECOR_HANDLES, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x04, 0x20, 0x40
# The window manager of the scenarios that ask for one: Debian's openbox with
# its stock Clearlooks-3.4 theme. openbox 3.6 keeps the place of a title bar
# button the window lacks when it lies between the title and a button the
# window has (maximise, between minimise and close), and draws it disabled;
# this theme greys disabled buttons out, so a screenshot shows what the
# manager offers.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks-3.4</name><titleLayout>NLIMC</titleLayout></theme>
</openbox_config>
"""
HOMEPAGE = re.compile(r'user_pref\("browser\.startup\.homepage",\s*"((?:[^"\\]|\\.)*)"\);')
# A key of the user's own in Chromium's Preferences: it must survive.
CHROMIUM_KEPT = ("pirolan_e2e", {"kept": [1, "zwei", 3.5]})
# A Chromium data directory as a first start leaves it, for scenarios that
# open no browser.
PLAIN_CHROMIUM = {
    "First Run": b"",
    "Local State": b'{"profile":{"info_cache":{"Default":{"name":"Person 1"}}}}',
    "Default/Preferences": b'{"browser":{"has_seen_welcome_page":true},'
                           b'"protection":{"macs":{"homepage":"00FF"}}}',
}


def file_url_path(url):
    """The local path a file: URL names (percent-decoded byte by byte). A
    plain path is no file: URL: "#", "|" or bytes that are not UTF-8 would
    cut it, split it or not be found, so it never matches a path."""
    if url is None:
        return None
    if not url.startswith("file://"):
        return f"(no file: URL) {url}"
    return os.fsdecode(urllib.parse.unquote_to_bytes(url[len("file://"):]))


def read_layout(path):
    """Control name -> (x, y, width, height) in the form's client area, from a
    Qt Designer file; and each menu's item names in order."""
    root = ET.parse(path).getroot()
    rects, menus = {}, {}

    def walk(widget, ox, oy, top):
        x = y = 0
        rect = widget.find("./property[@name='geometry']/rect")
        if rect is not None and not top:
            x, y = ox + int(rect.findtext("x")), oy + int(rect.findtext("y"))
            rects[widget.get("name")] = (x, y, int(rect.findtext("width")), int(rect.findtext("height")))
        if widget.get("class") == "QMenu":
            menus[widget.get("name")] = [a.get("name") for a in widget.findall("addaction")]
        for child in widget.findall("widget"):
            walk(child, x, y, False)

    walk(root.find("widget"), 0, 0, True)
    return rects, menus


def descendants(accessible):
    """Every accessible object below this one, depth first."""
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def dark_lines(ppm):
    """The pixel lines of a PPM image that are dark from side to side (at
    least nine pixels in ten): a drop indicator; text never fills a line."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = ppm[header.end():]
    lines = []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        dark = sum(1 for i in range(0, len(row), 3) if row[i] + row[i + 1] + row[i + 2] < 240)
        if dark * 10 >= width * 9:
            lines.append(y)
    return lines


def centre(rect, origin=(0, 0)):
    x, y, w, h = rect
    return origin[0] + x + w // 2, origin[1] + y + h // 2


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class X11Messages:
    """Client messages as a window manager sends them (WM_DELETE_WINDOW, as
    for the close box) or as a pager sends them to the manager (maximise)."""

    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x

    def close(self, display, window):
        self._send(display, window, b"WM_PROTOCOLS", lambda atom: [atom(b"WM_DELETE_WINDOW")])

    def minimise(self, display, window):
        """Asks the window manager to minimise the window (ICCCM's
        WM_CHANGE_STATE to IconicState)."""
        self._send(display, window, b"WM_CHANGE_STATE", lambda atom: [3], to_manager=True)

    def maximise(self, display, window):
        """Asks the window manager to maximise the window both ways."""
        self._send(display, window, b"_NET_WM_STATE",
                   lambda atom: [1, atom(b"_NET_WM_STATE_MAXIMIZED_VERT"),
                                 atom(b"_NET_WM_STATE_MAXIMIZED_HORZ"), 1],
                   to_manager=True)

    def _send(self, display, window, message_type, data, to_manager=False):
        x = self.x
        d = x.XOpenDisplay(display.encode())
        if not d:
            raise DriverError(f"cannot open display {display}")
        try:
            ev = _XEvent()
            ev.xclient.type = 33  # ClientMessage
            ev.xclient.window = window
            ev.xclient.message_type = x.XInternAtom(d, message_type, 0)
            ev.xclient.format = 32
            for i, value in enumerate(data(lambda name: x.XInternAtom(d, name, 0))):
                ev.xclient.data[i] = value
            if to_manager:  # SubstructureNotify | SubstructureRedirect, on the root window
                x.XSendEvent(d, x.XDefaultRootWindow(d), 0, (1 << 19) | (1 << 20), ctypes.byref(ev))
            else:
                x.XSendEvent(d, window, 0, 0, ctypes.byref(ev))
            x.XFlush(d)
        finally:
            x.XCloseDisplay(d)


def kill_processes_with_home(home):
    """Ends every process whose HOME is the given (test-only) directory: the
    helpers the browser started beside itself."""
    marker = b"HOME=" + home.encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if marker in f.read().split(b"\0"):
                    os.kill(int(pid), signal.SIGKILL)
        except (OSError, ProcessLookupError):
            pass


class LinuxDriver(Driver):
    has_window_manager = True

    def __init__(self, build_dir, repo_root, program=None):
        self.program = program or os.path.join(build_dir, "app", "pirolan")
        if not os.access(self.program, os.X_OK):
            raise DriverError(f"no program at {self.program}")
        self.layout, self.menus = read_layout(os.path.join(repo_root, "res", "mainform.ui"))
        self.dialog_layout, _ = read_layout(os.path.join(repo_root, "res", "inputquery.ui"))
        self.x11 = X11Messages()
        self.xvfb = None
        self.proc = None
        self.clipboard = None

    # -- the display --------------------------------------------------------

    def open_session(self, work_dir, need_browser):
        self.work_dir = work_dir
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise DriverError("Xvfb did not start")
        runtime = os.path.join(work_dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.display = ":" + number
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display,
            "LANG": "de_DE.UTF-8",
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "xcb",
        }
        self._open_accessibility_bus()
        # A German keyboard, as the program's users have: "ü" is a key of its own.
        self._run("setxkbmap", "-layout", "de")
        self.install = self._firefox_install_section() if need_browser else "InstallE2E"
        self.openbox_config = os.path.join(work_dir, "openbox-rc.xml")
        with open(self.openbox_config, "w") as f:
            f.write(OPENBOX_CONFIG)
        self.manager = None
        self.chromium_template = os.path.join(work_dir, "chromium-template")
        if need_browser:
            self._chromium_first_run(self.chromium_template)
        else:
            for name, data in PLAIN_CHROMIUM.items():
                os.makedirs(os.path.dirname(os.path.join(self.chromium_template, name)),
                            exist_ok=True)
                with open(os.path.join(self.chromium_template, name), "wb") as f:
                    f.write(data)

    def close_session(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
        if self.bus:
            self.bus.terminate()
            self.bus.wait(10)
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def _open_accessibility_bus(self):
        """A session bus of the run's own unless the runner has one: on it the
        program offers its window to screen readers, and this driver reads
        the list's rows the way they do. The program keeps its accessibility
        on without a screen reader running."""
        self.bus = None
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            if not shutil.which("dbus-daemon"):
                return
            self.bus = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            # Read in this process too, by the accessibility library.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def _run(self, *args, check=True):
        r = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        if check and r.returncode != 0:
            raise DriverError(f"{' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    # -- one scenario -------------------------------------------------------

    def prepare(self, scenario):
        base = tempfile.mkdtemp(dir=self.work_dir, prefix="scenario-")
        program_dir = os.path.join(base, scenario.folder)
        os.mkdir(program_dir)
        shutil.copy2(self.program, program_dir)
        self.home = os.path.join(base, "home")
        os.mkdir(self.home)
        self.profile_dir = self.chromium_dir = None
        self.scenario = scenario
        if scenario.has("Firefox"):
            self.profile_dir = self._make_profile(self.home)
        if scenario.has("Chromium"):
            self.chromium_dir = self._make_chromium_profile(self.home)
        paths = Paths(program_dir + "/", os.path.join(program_dir, "webseiten.txt"),
                      os.path.join(program_dir, "prl.htm"))
        if isinstance(scenario.list_file, bytes):
            with open(paths.list_file, "wb") as f:
                f.write(scenario.list_file)
        elif scenario.list_file == "directory":
            os.mkdir(paths.list_file)
            with open(os.path.join(paths.list_file, "inside"), "wb") as f:
                f.write(b"x")
        if scenario.read_only:
            os.chmod(paths.list_file, 0o444)
        self.base = base
        self.program_dir = program_dir
        self.handled = set()
        self.main = None
        self.want_manager = scenario.window_manager
        self.running = [self._start_running(name) for name in scenario.running]
        return paths

    def _make_profile(self, home):
        root = os.path.join(home, ".mozilla", "firefox")
        profile = os.path.join(root, PROFILE)
        os.makedirs(profile)
        section = f"[{self.install}]\nDefault={PROFILE}\nLocked=1\n"
        with open(os.path.join(root, "profiles.ini"), "w") as f:
            f.write(f"[Profile0]\nName=default-esr\nIsRelative=1\nPath={PROFILE}\nDefault=1\n\n"
                    f"[General]\nStartWithLastProfile=1\nVersion=2\n\n{section}")
        with open(os.path.join(root, "installs.ini"), "w") as f:
            f.write(section.replace("[Install", "["))
        with open(os.path.join(profile, "user.js"), "w") as f:
            f.write("\n".join(QUIET_PREFS) + "\n")
        return profile

    def _make_chromium_profile(self, home):
        """The user's Chromium: the template data directory, with a key of the
        user's own in the Preferences, which stay readable for the user only."""
        data = os.path.join(home, ".config", "chromium")
        shutil.copytree(self.chromium_template, data, symlinks=True)
        prefs_path = os.path.join(data, "Default", "Preferences")
        with open(prefs_path, "rb") as f:
            prefs = json.load(f)
        prefs[CHROMIUM_KEPT[0]] = CHROMIUM_KEPT[1]
        self.chromium_protection = prefs.get("protection")
        with open(prefs_path, "w") as f:
            json.dump(prefs, f, separators=(",", ":"))
        os.chmod(prefs_path, 0o600)
        return data

    def _chromium_first_run(self, template):
        """A Chromium data directory made by a first start of Chromium in a
        scratch home, closed again."""
        home = os.path.join(self.work_dir, "chromium-probe")
        data = os.path.join(home, ".config", "chromium")
        os.makedirs(home, exist_ok=True)
        proc = self._start_chromium(home, os.path.join(self.work_dir, "chromium-probe.log"))
        try:
            deadline = time.time() + 120
            while not all(os.path.exists(os.path.join(data, name))
                          for name in ("First Run", "Local State", "Default/Preferences")):
                if time.time() > deadline:
                    raise DriverError("Chromium's first start made no profile")
                time.sleep(0.5)
            time.sleep(2)  # let it finish writing
        finally:
            self._stop_group(proc, home)
        for name in ("SingletonLock", "SingletonCookie", "SingletonSocket"):
            if os.path.lexists(os.path.join(data, name)):
                os.remove(os.path.join(data, name))
        shutil.copytree(data, template, symlinks=True)

    def _start_chromium(self, home, log_path):
        env = dict(self.env, HOME=home)
        # As root Chromium runs only without its sandbox.
        return subprocess.Popen(["chromium", "--no-sandbox"], env=env, cwd=home,
                                stdout=open(log_path, "ab"), stderr=subprocess.STDOUT,
                                start_new_session=True)

    def _start_running(self, browser):
        """Opens the user's Chromium before the program runs; returns once it
        holds its lock."""
        if browser != "Chromium":
            raise DriverError(f"cannot keep {browser} running")
        proc = self._start_chromium(self.home, os.path.join(self.base, "chromium-running.log"))
        lock = os.path.join(self.chromium_dir, "SingletonLock")
        deadline = time.time() + 60
        while not os.path.islink(lock):
            if time.time() > deadline or proc.poll() is not None:
                raise DriverError("the running Chromium took no lock")
            time.sleep(0.2)
        return proc

    def stop_browsers(self):
        for proc in self.running:
            self._stop_group(proc, self.home)
        self.running = []

    def _firefox_install_section(self):
        """The profiles.ini section name of this Firefox installation, learnt
        from a first start of Firefox in a scratch home."""
        home = os.path.join(self.work_dir, "firefox-probe")
        os.makedirs(os.path.join(home, ".mozilla", "firefox"), exist_ok=True)
        env = dict(self.env, HOME=home, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1")
        proc = subprocess.Popen(["firefox-esr", "--no-remote", "about:blank"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            deadline = time.time() + 90
            while time.time() < deadline:
                for folder in (".mozilla/firefox", ".config/mozilla/firefox"):
                    ini = os.path.join(home, folder, "profiles.ini")
                    if os.path.exists(ini):
                        found = re.search(r"^\[(Install[0-9A-F]+)\]", open(ini).read(), re.M)
                        if found:
                            return found.group(1)
                time.sleep(0.5)
            raise DriverError("Firefox wrote no installation section into profiles.ini")
        finally:
            self._stop_group(proc, home)

    def _stop_group(self, proc, home):
        try:
            os.killpg(proc.pid, signal.SIGTERM)
            proc.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        kill_processes_with_home(home)

    def start(self):
        if self.want_manager:
            self._start_window_manager()
        log = open(os.path.join(self.base, "program.log"), "wb")
        env = dict(self.env, HOME=self.home)
        # Started from elsewhere: the program finds its files beside itself.
        self.proc = subprocess.Popen([os.path.join(self.program_dir, "pirolan")], env=env,
                                     cwd=self.base, stdout=log, stderr=log)

    def _start_window_manager(self):
        # The last manager's mark on the root window goes, so the wait below
        # sees this one's.
        self._run("xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK")
        log = open(os.path.join(self.base, "openbox.log"), "wb")
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", self.openbox_config],
            env=dict(self.env, HOME=self.home), stdout=log, stderr=log)
        deadline = time.time() + 10
        while "window id #" not in self._run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                             check=False):
            if time.time() > deadline or self.manager.poll() is not None:
                raise DriverError("openbox did not start")
            time.sleep(0.05)

    def _stop_window_manager(self):
        if self.manager is not None:
            self.manager.terminate()
            self.manager.wait(10)
            self.manager = None

    # -- windows ------------------------------------------------------------

    def _windows(self):
        """The program's mapped windows: (id, title, type)."""
        out = self._run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid), "",
                        check=False)
        found = []
        for wid in out.split():
            props = self._run("xprop", "-id", wid, "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_NAME",
                              check=False)
            if f"_NET_WM_PID(CARDINAL) = {self.proc.pid}\n" not in props:
                continue  # xdotool lists the root window too
            kind = re.search(r"_NET_WM_WINDOW_TYPE_(\w+)", props)
            name = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
            found.append((int(wid), name.group(1) if name else "", kind.group(1) if kind else ""))
        return found

    def _wait_for(self, what, test, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                with open(os.path.join(self.base, "program.log"), errors="replace") as f:
                    said = f.read()[-2000:]
                raise DriverError(f"the program ended (code {self.proc.returncode}) waiting for "
                                  f"{what}; it said: {said}")
            for w in self._windows():
                if w[0] not in self.handled and test(w):
                    return w[0]
            time.sleep(0.05)
        raise DriverError(f"no {what} within {timeout} s; windows: {self._windows()}")

    def _geometry(self, wid):
        out = self._run("xwininfo", "-id", str(wid))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height"))

    def _main_window(self):
        if self.main is None:
            self.main = self._wait_for("main window", lambda w: w[1] == TITLE and w[2] == "NORMAL")
        return self.main

    def _click_at(self, x, y, button=1):
        # No --sync: it waits for motion forever when the pointer is there already.
        self._run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def check_main_window(self):
        wid = self._main_window()
        problems = []
        x, y, w, h = self._geometry(wid)
        if (w, h) != (321, 231):
            problems.append(f"client size {w} x {h}")
        cx, cy = (SCREEN[0] - w) / 2, (SCREEN[1] - h) / 2
        if abs(x - cx) > 1 or abs(y - cy) > 1:
            problems.append(f"at {x},{y}, not centred")
        props = self._run("xprop", "-id", str(wid), "WM_NAME", "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS")
        if f'WM_NAME(STRING) = "{TITLE}"' not in props:
            problems.append("title: " + props.splitlines()[0])
        for limit in ("minimum", "maximum"):
            if f"{limit} size: 321 by 231" not in props:
                problems.append(f"no fixed {limit} size")
        motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", props)
        flags, functions, decorations = (int(v, 16) for v in motif.group(1).split(", ")[:3])
        wanted = MWM_MINIMIZE | MWM_CLOSE
        if (not flags & 1 or functions & (MWM_RESIZE | MWM_MAXIMIZE)
                or functions & wanted != wanted):
            problems.append(f"window functions {functions:#x}")
        if (not flags & 2 or decorations & (MWM_DECOR_HANDLES | MWM_DECOR_MAXIMIZE)
                or not decorations & MWM_DECOR_MINIMIZE):
            problems.append(f"window decorations {decorations:#x}")
        icon = self._run("xprop", "-id", str(wid), "_NET_WM_ICON")
        sizes = {int(s) for s in re.findall(r"Icon \((\d+) x \1\)", icon)}
        if sizes != ICON_SIZES:
            problems.append(f"icon sizes {sorted(sizes)}")
        return problems

    def check_frame(self, shot_path):
        wid = self._main_window()
        problems = []
        props = self._run("xprop", "-id", str(wid), "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS")
        actions = set(re.findall(r"_NET_WM_ACTION_(\w+)", props))
        problems += [f"the manager does not offer {a}" for a in ("MOVE", "MINIMIZE", "CLOSE")
                     if a not in actions]
        problems += [f"the manager offers {a}" for a in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT")
                     if a in actions]
        extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
        if not extents:
            return problems + ["no frame around the window"]
        left, right, top, bottom = (int(v) for v in extents.groups())
        # A title bar and a plain border: resize handles would widen the bottom.
        if not left == right == bottom < top:
            problems.append(f"frame left, right, top, bottom: {left}, {right}, {top}, {bottom}")
        # Asked to, the manager neither maximises nor resizes it.
        self.x11.maximise(self.display, wid)
        self._run("xdotool", "windowsize", str(wid), "600", "400")
        time.sleep(0.5)
        x, y, w, h = self._geometry(wid)
        if (w, h) != (321, 231):
            problems.append(f"resized to {w} x {h}")
        state = self._run("xprop", "-id", str(wid), "_NET_WM_STATE")
        if "MAXIMIZED" in state:
            problems.append(state.strip())
        if shot_path:
            self._run("import", "-window", "root", "-crop",
                      f"{w + left + right}x{h + top + bottom}+{x - left}+{y - top}", "+repage",
                      shot_path)
        return problems

    def click(self, control):
        self._click_at(*centre(self.layout[control], self._geometry(self._main_window())[:2]))

    def _list_point(self, row):
        x, y, w, h = self.layout["ListBox1"]
        ox, oy = self._geometry(self._main_window())[:2]
        if row is None:
            return ox + x + w // 2, oy + y + h - 6
        return ox + x + 20, oy + y + LIST_FRAME + row * ROW_PITCH + ROW_PITCH // 2

    def select_row(self, row):
        self._click_at(*self._list_point(0))
        for _ in range(row):
            self.key("Down")

    def click_list(self, row):
        self._click_at(*self._list_point(row))

    def drag_row(self, from_row, before_row, shot_path):
        x, y = self._list_point(from_row)
        lx, ly, lw, lh = self.layout["ListBox1"]
        ox, oy = self._geometry(self._main_window())[:2]
        # The gap's line: the top of row before_row, or the bottom of the last
        # row when before_row is the row count.
        gap = oy + ly + LIST_FRAME + before_row * ROW_PITCH
        # Into the upper part of row before_row (or below the last row).
        self._press_and_move(x, y, gap + 2)
        inner = (ox + lx + LIST_FRAME, oy + ly + LIST_FRAME, lw - 2 * LIST_FRAME,
                 lh - 2 * LIST_FRAME)
        ppm = self._run_bytes("import", "-window", "root", "-crop",
                              "{2}x{3}+{0}+{1}".format(*inner), "-depth", "8", "ppm:-")
        lines = [inner[1] + line for line in dark_lines(ppm)]
        problems = []
        if lines not in ([gap], [gap - 1]):
            problems.append(f"drop indicator lines at {[line - inner[1] for line in lines]} in the "
                            f"list, not at {gap - inner[1]}")
        self._shoot_around_main_window(shot_path)
        self._run("xdotool", "mouseup", "1")
        return problems

    def _press_and_move(self, x, y, to_y):
        """Presses the left button at x, y and moves the pointer in steps,
        as a hand does, down or up to to_y; the window then has a moment to
        draw."""
        self._run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        steps = 12
        for i in range(1, steps + 1):
            self._run("xdotool", "mousemove", str(x), str(y + (to_y - y) * i // steps))
            time.sleep(0.03)
        time.sleep(0.3)

    def _shoot_around_main_window(self, shot_path):
        """The screen around the main window to shot_path (None: nothing)."""
        if shot_path:
            wx, wy, ww, wh = self._geometry(self._main_window())
            self._run("import", "-window", "root", "-crop", f"{ww + 40}x{wh + 40}+{wx - 20}+{wy - 20}",
                      "+repage", shot_path)

    def _run_bytes(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, timeout=30,
                              check=True).stdout

    def list_key(self, key):
        # The list has the focus from the click that selected a row, or as
        # the window's first control, and gets it back when a dialog or box
        # closes; the window gets the keyboard as from a click on its title.
        self._run("xdotool", "windowfocus", "--sync", str(self._main_window()))
        self.key(key)

    def double_click_row(self, row):
        x, y = self._list_point(row)
        self._run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80",
                  "1")

    # -- what a screen reader reads -----------------------------------------

    def _accessible(self, what, test, timeout=10):
        """The first object of the program's accessibility tree that passes
        test, read afresh (nothing cached from earlier reads)."""
        if not self.env.get("DBUS_SESSION_BUS_ADDRESS"):
            raise DriverError("no session bus for the accessibility tree (dbus-daemon missing)")
        import pyatspi  # Debian's python3-pyatspi; only this part of the driver needs it
        from gi.repository import Atspi
        deadline = time.time() + timeout
        while time.time() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is None or app.get_process_id() != self.proc.pid:
                    continue
                app.set_cache_mask(Atspi.Cache.NONE)
                app.clear_cache()
                for found in descendants(app):
                    if test(found):
                        return found
            time.sleep(0.1)
        raise DriverError(f"no {what} in the program's accessibility tree within {timeout} s")

    def shown_rows(self):
        import pyatspi
        showing = lambda a: a.getState().contains(pyatspi.STATE_SHOWING)
        rows = self._accessible("list", lambda a: a.getRole() == pyatspi.ROLE_LIST and showing(a))
        names, selected = [], -1
        for i in range(rows.childCount):
            row = rows.getChildAtIndex(i)
            names.append(row.name)
            if row.getState().contains(pyatspi.STATE_SELECTED):
                selected = i
        return names, selected

    def screen_reader_problems(self, dialog):
        import pyatspi
        showing = lambda a: a.getState().contains(pyatspi.STATE_SHOWING)
        problems = []
        main = self._accessible("main window", lambda a: a.name == TITLE and showing(a)
                                and a.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_LABEL))
        if main.getRole() != pyatspi.ROLE_FRAME:
            problems.append(f"the main window is a {main.getRoleName()}, not a frame")
        rows = self._accessible("list", lambda a: a.getRole() == pyatspi.ROLE_LIST and showing(a))
        if not rows.name:
            problems.append("the list has no name")
        if dialog is None:
            return problems
        found = self._accessible(f'dialog "{dialog}"', lambda a: a.getRole() == pyatspi.ROLE_DIALOG
                                 and a.name == dialog and showing(a))
        prompts = [a.name for a in descendants(found) if a.getRole() == pyatspi.ROLE_LABEL]
        fields = [a for a in descendants(found)
                  if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
        if len(prompts) != 1 or len(fields) != 1:
            return problems + [f"the dialog holds labels {prompts} and {len(fields)} fields"]
        field = fields[0]
        labels = [relation.getTarget(i).name for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for i in range(relation.getNTargets())]
        if labels != prompts:
            problems.append(f"the field is labelled by {labels}, not by its prompt")
        if field.name != prompts[0]:
            problems.append(f"the field is named {field.name!r}, not by its prompt")
        return problems

    def dialog_frame_problems(self, title):
        main = self._main_window()
        wid = self._wait_for(f'window "{title}"', lambda w: w[1] == title and w[0] != main)
        props = self._run("xprop", "-id", str(wid), "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR")
        problems = []
        if "_NET_WM_WINDOW_TYPE_DIALOG" not in props:
            problems.append("not marked as a dialog: " + props.strip().replace("\n", "; "))
        if f"window id # {main:#x}" not in props:
            problems.append("not transient for the main window")
        # As the title bar's minimise button asks (openbox offers one on
        # every dialog): the manager would hide the main window with it.
        self.x11.minimise(self.display, wid)
        time.sleep(1)
        for name, window in (("the dialog", wid), ("the main window", main)):
            if "IsViewable" not in self._run("xwininfo", "-id", str(window), check=False):
                problems.append(f"{name} left the screen when the dialog was minimised")
        return problems

    def field_text(self):
        import pyatspi
        caption = self.caption
        dialog = self._accessible(f'dialog "{caption}"', lambda a: a.getRole() == pyatspi.ROLE_DIALOG
                                  and a.name == caption)
        for field in descendants(dialog):
            if field.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                return field.queryText().getText(0, -1)
        raise DriverError(f'no field in the dialog "{caption}"')

    def replace_field_text(self, text):
        self.key("ctrl+a")
        if text:
            self.type_text(text)
        else:
            self.key("BackSpace")

    def open_context_menu(self, row, key=None):
        if key:
            self.key(key)
        else:
            self._click_at(*self._list_point(row), button=3)
        # Qt's menus are override-redirect windows without a title of their own.
        self.menu = self._wait_for("context menu", lambda w: w[1] != TITLE and self._override(w[0]))

    def _override(self, wid):
        return "Override Redirect State: yes" in self._run("xwininfo", "-id", str(wid), check=False)

    def _menu_item_point(self, item):
        names = self.menus["PopupMenu1"]
        x, y, w, h = self._geometry(self.menu)
        # One pixel of frame and one of margin above and below the items.
        pitch = (h - 4) / len(names)
        return x + w // 2, int(y + 2 + pitch * names.index(item) + pitch / 2)

    def hover_menu_item(self, item):
        self._run("xdotool", "mousemove", *map(str, self._menu_item_point(item)))
        time.sleep(0.1)  # the menu repaints the item under the pointer

    def click_menu_item(self, item):
        self._click_at(*self._menu_item_point(item))
        self.handled.add(self.menu)

    def wait_input_dialog(self, caption):
        self.dialog = self._wait_for(f'dialog "{caption}"', lambda w: w[1] == caption)
        self.caption = caption
        self._run("xdotool", "windowfocus", "--sync", str(self.dialog))

    def type_text(self, text):
        self._run("xdotool", "type", "--delay", "15", "--", text)

    def key(self, name):
        self._run("xdotool", "key", name)

    def paste(self, data):
        self._drop_clipboard()
        # xclip owns the clipboard and answers requests for it until stopped.
        self.clipboard = subprocess.Popen(
            ["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-quiet"], env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(data)
        self.clipboard.stdin.close()
        deadline = time.time() + 5
        while self._run("xclip", "-selection", "clipboard", "-o", check=False) == "":
            if time.time() > deadline:
                raise DriverError("xclip did not take the clipboard")
            time.sleep(0.05)
        self._run("xdotool", "key", "ctrl+v")

    def _drop_clipboard(self):
        if self.clipboard is not None:
            self.clipboard.terminate()
            self.clipboard.wait(5)
            self.clipboard = None

    def rename_program_folder(self, new_name):
        old = os.path.join(self.base, "programm")
        new = os.path.join(self.base, new_name)
        os.rename(old, new)
        return Paths(new + "/", os.path.join(new, "webseiten.txt"), os.path.join(new, "prl.htm"))

    def click_dialog_button(self, control):
        self._click_at(*centre(self.dialog_layout[control], self._geometry(self.dialog)[:2]))
        self.handled.add(self.dialog)

    def wait_box(self, shot_path):
        wid = self._wait_for("message box", lambda w: w[1] == TITLE and w[2] == "DIALOG")
        self.box = wid
        x, y, w, h = self._geometry(wid)
        pixels = self._painted(wid)
        red = self._red_pixels(pixels)
        if shot_path:
            self._run("import", "-window", str(wid), shot_path)
        return SeenBox(TITLE, "error" if red > 40 else "info", None, (w, h), shot_path)

    @staticmethod
    def _red_pixels(pixels):
        """How many pixels are red: the stop icon is the only red thing a box shows."""
        return sum(1 for i in range(0, len(pixels), 3)
                   if pixels[i] >= 170 and pixels[i + 1] <= 80 and pixels[i + 2] <= 80)

    def _painted(self, wid):
        """The window's pixels (RGB) once it has been drawn."""
        for _ in range(50):
            ppm = subprocess.run(["import", "-window", str(wid), "-depth", "8", "ppm:-"], env=self.env,
                                 capture_output=True, timeout=30).stdout
            header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
            pixels = ppm[header.end():] if header else b""
            if pixels and pixels.count(pixels[:3]) * 3 != len(pixels):
                return pixels
            time.sleep(0.05)
        raise DriverError("the box was never drawn")

    def close_box(self):
        self._run("xdotool", "windowfocus", "--sync", str(self.box), "key", "Return")
        self.handled.add(self.box)
        deadline = time.time() + 5
        while any(w[0] == self.box for w in self._windows()):
            if time.time() > deadline:
                raise DriverError("the box did not close")
            time.sleep(0.05)

    def open_windows(self):
        return [f"{w[2]} {w[1]!r}" for w in self._windows() if w[0] != self.main]

    def screenshot(self, what, path):
        main = self._main_window()
        if what in ("window", "dialog"):
            self._run("import", "-window", str(main if what == "window" else self.dialog), path)
            return
        x, y, w, h = self._geometry(main)
        mx, my, mw, mh = self._geometry(self.menu)
        left, top = min(x, mx), min(y, my)
        right, bottom = max(x + w, mx + mw), max(y + h, my + mh)
        self._run("import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                  path)

    def close_program(self):
        try:
            return self._close_program()
        finally:
            self._stop_window_manager()

    def _close_program(self):
        self._drop_clipboard()
        if self.proc is None:
            return None
        try:
            if self.proc.poll() is None:
                main = self.main
                if main is None:
                    raise DriverError("no main window to close")
                self.x11.close(self.display, main)
                self.proc.wait(10)
        except (DriverError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
            return None
        finally:
            code = self.proc.returncode
            self.proc = None
        return code

    # -- the browser --------------------------------------------------------

    def _user_js(self):
        path = os.path.join(self.profile_dir, "user.js") if self.profile_dir else None
        if not path or not os.path.exists(path):
            return None
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def browsers(self):
        return ["Firefox", "Chromium"]

    def _chromium_prefs(self):
        path = os.path.join(self.chromium_dir, "Default", "Preferences") if self.chromium_dir else None
        if not path or not os.path.exists(path):
            return None, None
        with open(path, "rb") as f:
            return json.load(f), os.stat(path).st_mode & 0o7777

    def start_pages(self):
        found = HOMEPAGE.search(self._user_js() or "")
        firefox = re.sub(r"\\(.)", r"\1", found.group(1)) if found else None
        prefs, _ = self._chromium_prefs()
        urls = (prefs or {}).get("session", {}).get("startup_urls") or [None]
        return {"Firefox": file_url_path(firefox), "Chromium": file_url_path(urls[0])}

    def browser_problems(self):
        problems = []
        text = self._user_js()
        if text is not None:
            lines = text.splitlines()
            problems += [f"user.js lost {line}" for line in QUIET_PREFS if line not in lines]
        prefs, mode = self._chromium_prefs()
        if prefs is None or "Chromium" in self.scenario.running:
            return problems  # a running Chromium writes its own Preferences
        if prefs.get(CHROMIUM_KEPT[0]) != CHROMIUM_KEPT[1]:
            problems.append("Chromium's Preferences lost a key of the user's")
        if prefs.get("protection") != self.chromium_protection:
            problems.append("Chromium's protection section changed")
        if mode != 0o600:
            problems.append(f"Chromium's Preferences have mode {mode:o}")
        session = prefs.get("session", {})
        if self.scenario.start_page_set and not (
                session.get("restore_on_startup") == 4 and prefs.get("homepage_is_newtabpage") is False
                and prefs.get("homepage") == (session.get("startup_urls") or [None])[0]):
            problems.append(f"Chromium: session {session}, homepage {prefs.get('homepage')!r}")
        return problems

    def open_browser(self, browser, wanted_title, requested, timeout, shot_path):
        log_path = os.path.join(self.base, f"{browser.lower()}.log")
        if browser == "Chromium":
            proc = self._start_chromium(self.home, log_path)
        else:
            env = dict(self.env, HOME=self.home, MOZ_CRASHREPORTER_DISABLE="1")
            env.pop("MOZ_HEADLESS", None)
            proc = subprocess.Popen(["firefox-esr", "--no-remote"], env=env, cwd=self.home,
                                    stdout=open(log_path, "wb"), stderr=subprocess.STDOUT,
                                    start_new_session=True)
        problems, title = [], None
        try:
            deadline = time.time() + timeout
            while time.time() < deadline and not (requested() and title):
                out = self._run("xdotool", "search", "--onlyvisible", "--name", re.escape(wanted_title),
                                check=False)
                for wid in out.split():
                    name = self._run("xdotool", "getwindowname", wid, check=False).strip()
                    if wanted_title in name and browser.split()[-1] in name:
                        title = name
                        self.browser_window = int(wid)
                time.sleep(0.25)
            if not requested():
                problems.append("the browser did not load every entry")
            if not title:
                problems.append(f"no browser window titled {wanted_title!r}")
            if title and shot_path:
                time.sleep(1)  # the frames' content, drawn
                self._run("import", "-window", str(self.browser_window), shot_path, check=False)
        finally:
            self._stop_group(proc, self.home)
        return problems
