"""The virtual screen both drivers work on: one Xvfb display for a run, the
program under test on it, and the X tools a person's hands and eyes stand
for: xdotool to click and type, xclip for the clipboard, xprop and xwininfo
to look at windows, ImageMagick's import for their pixels."""

import ctypes
import ctypes.util
import os
import re
import subprocess
import time

from driver import DriverError

SIZE = (1280, 1024)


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


def red_pixels(pixels):
    """How many pixels are red: the stop icon is the only red thing a box shows."""
    return sum(1 for i in range(0, len(pixels), 3)
               if pixels[i] >= 170 and pixels[i + 1] <= 80 and pixels[i + 2] <= 80)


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
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A message to a window that has just gone is no error of the test's:
        # Xlib's own handler would end the whole process for it.
        self.ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        x.XSetErrorHandler(self.ignore)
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
            x.XSync(d, 0)  # errors, if any, come here and are ignored
        finally:
            x.XCloseDisplay(d)


class Screen:
    """A display of the run's own and the program running on it.

    list_windows() gives the program's mapped windows as (id, title, kind)
    tuples: the driver knows how to tell its program's windows and their
    kinds. Windows the driver has dealt with go into handled, so that no
    wait takes them for new ones."""

    def __init__(self, list_windows):
        self.list_windows = list_windows
        self.x11 = X11Messages()
        self.xvfb = None
        self.clipboard = None
        self.proc = None
        self.log_path = None
        self.handled = set()

    def open(self, work_dir, **env):
        """Starts Xvfb with a German keyboard; env: the program's further
        environment variables."""
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SIZE[0]}x{SIZE[1]}x24",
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
            **env,
        }
        # A German keyboard, as the program's users have: "ü" is a key of its own.
        self.run("setxkbmap", "-layout", "de")

    def close(self):
        self.drop_clipboard()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
            self.xvfb = None

    def run(self, *args, check=True, timeout=30):
        """A tool's output as text (bytes that are not UTF-8 replaced)."""
        r = subprocess.run(args, env=self.env, capture_output=True, text=True, errors="replace",
                           timeout=timeout)
        if check and r.returncode != 0:
            raise DriverError(f"{' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def run_bytes(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, timeout=30,
                              check=True).stdout

    # -- the program --------------------------------------------------------

    def start(self, args, cwd, log_dir, **env):
        """Starts the program, its output in log_dir/program.log."""
        self.handled = set()
        self.log_path = os.path.join(log_dir, "program.log")
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(args, env=dict(self.env, **env), cwd=cwd, stdout=log,
                                         stderr=log)

    def stop(self, main):
        """Closes the main window as its close box would; returns the exit
        code, None if the program had to be killed."""
        self.drop_clipboard()
        if self.proc is None:
            return None
        try:
            if self.proc.poll() is None and main is None:
                raise DriverError("no main window to close")
            # Asked again every 5 s, 30 s in all: a request that came while a
            # dialog was still closing is lost, and Wine is slow on a busy machine.
            for _ in range(6):
                if self.proc.poll() is not None:
                    break
                self.x11.close(self.display, main)
                try:
                    self.proc.wait(5)
                except subprocess.TimeoutExpired:
                    pass
            if self.proc.poll() is None:
                raise DriverError("the program did not end")
        except DriverError:
            self.proc.kill()
            self.proc.wait()
            return None
        finally:
            code = self.proc.returncode
            self.proc = None
        return code

    def wait_for(self, what, test, timeout=30):
        """The first of the program's windows not handled yet that passes test.
        The time allowed is generous: on a busy machine Wine may take long to
        show a window, and only a failure waits that long."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                with open(self.log_path, errors="replace") as f:
                    said = f.read()[-2000:]
                raise DriverError(f"the program ended (code {self.proc.returncode}) waiting for "
                                  f"{what}; it said: {said}")
            for w in self.list_windows():
                if w[0] not in self.handled and test(w):
                    return w[0]
            time.sleep(0.05)
        raise DriverError(f"no {what} within {timeout} s; windows: {self.list_windows()}")

    def wait_dialog(self, caption):
        """Waits for the dialog with this caption and gives it the keyboard focus."""
        dialog = self.wait_for(f'dialog "{caption}"', lambda w: w[1] == caption)
        self.run("xdotool", "windowfocus", "--sync", str(dialog))
        return dialog

    def close_box(self, box):
        """Presses Return in the box, which must close within 5 s."""
        self.run("xdotool", "windowfocus", "--sync", str(box), "key", "Return")
        self.handled.add(box)
        deadline = time.time() + 5
        while any(w[0] == box for w in self.list_windows()):
            if time.time() > deadline:
                raise DriverError("the box did not close")
            time.sleep(0.05)

    def title(self, wid):
        props = self.run("xprop", "-id", str(wid), "_NET_WM_NAME", check=False)
        found = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
        return found.group(1) if found else ""

    # -- hands ----------------------------------------------------------------

    def click_at(self, x, y, button=1):
        # No --sync: it waits in vain when the pointer is already there.
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def double_click_at(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80",
                 "1")

    def key(self, name):
        self.run("xdotool", "key", name)

    def type(self, text, delay=15):
        self.run("xdotool", "type", "--delay", str(delay), "--", text)

    def press_and_move(self, x, y, to_y):
        """Presses the left button at x, y and moves the pointer in steps,
        as a hand does, down or up to to_y; the window then has a moment to
        draw."""
        self.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        steps = 12
        for i in range(1, steps + 1):
            self.run("xdotool", "mousemove", str(x), str(y + (to_y - y) * i // steps))
            time.sleep(0.03)
        time.sleep(0.3)

    def paste(self, data):
        """Puts data on the clipboard as another program would, then presses
        Ctrl+V."""
        self.drop_clipboard()
        # xclip owns the clipboard and answers requests for it until stopped.
        self.clipboard = subprocess.Popen(
            ["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-quiet"], env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(data)
        self.clipboard.stdin.close()
        deadline = time.time() + 5
        while self.run("xclip", "-selection", "clipboard", "-o", check=False) == "":
            if time.time() > deadline:
                raise DriverError("xclip did not take the clipboard")
            time.sleep(0.05)
        self.key("ctrl+v")

    def drop_clipboard(self):
        if self.clipboard is not None:
            self.clipboard.terminate()
            self.clipboard.wait(5)
            self.clipboard = None

    # -- eyes -----------------------------------------------------------------

    def geometry(self, wid):
        """(x, y, width, height) of a window on the screen."""
        out = self.run("xwininfo", "-id", str(wid))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height"))

    def painted(self, wid):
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

    def area(self, x, y, width, height):
        """The screen's pixels in a rectangle, as a PPM image."""
        return self.run_bytes("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                              "-depth", "8", "ppm:-")

    def shoot(self, wid, path):
        """A window's screenshot to path (None: nothing)."""
        if path:
            self.run("import", "-window", str(wid), path)

    def shoot_around(self, wids, path, margin=0):
        """The screen around these windows, and margin pixels beside them, to
        path (None: nothing); one window alone, without a margin, as it
        draws itself."""
        if not path:
            return
        if len(wids) == 1 and not margin:
            self.shoot(wids[0], path)
            return
        boxes = [self.geometry(wid) for wid in wids]
        left = min(x for x, _, _, _ in boxes) - margin
        top = min(y for _, y, _, _ in boxes) - margin
        right = max(x + w for x, _, w, _ in boxes) + margin
        bottom = max(y + h for _, y, _, h in boxes) + margin
        self.run("import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                 "+repage", path)
