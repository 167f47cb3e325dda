#!/usr/bin/env python3
"""Start-up time and peak memory of the Linux program, against an empty Qt
window of the same size (qt_baseline) measured in the same run.

    startup.py <build dir> [--runs N]

Each start is timed from just before the process is created to
  - "mapped": the X server maps the window titled as expected, and
  - "ready": the program answers a _NET_WM_PING sent right after the map,
    that is, its event loop has done the work queued before it (the list
    view's first layout and paint included).
Peak memory is the process's peak resident set size (VmHWM) once it is
ready. (wait4's maximum is no use here: Linux carries it over from the
forking parent.) Program and baseline starts alternate, so drift
of the machine hits both alike.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLIENT_MESSAGE, MAP_NOTIFY = 33, 19
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY = 1 << 17, 1 << 19


HEAD = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p)]


class XMapEvent(ctypes.Structure):
    _fields_ = HEAD + [("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                       ("override_redirect", ctypes.c_int)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = HEAD + [("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                       ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("xclient", XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


class Display:
    def __init__(self, name):
        x = self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(name.encode())
        if not self.d:
            raise SystemExit(f"cannot open display {name}")
        self.root = x.XDefaultRootWindow(self.d)
        # Maps of top-level windows; Qt answers a ping to the root's structure listeners.
        x.XSelectInput(self.d, self.root, SUBSTRUCTURE_NOTIFY | STRUCTURE_NOTIFY)
        x.XFlush(self.d)
        self.protocols = x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        self.ping = x.XInternAtom(self.d, b"_NET_WM_PING", 0)
        self.delete = x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        self.fd = x.XConnectionNumber(self.d)

    def next_event(self, deadline):
        while not self.x.XPending(self.d):
            left = deadline - time.perf_counter()
            if left <= 0:
                raise TimeoutError
            select.select([self.fd], [], [], left)
        ev = XEvent()
        self.x.XNextEvent(self.d, ctypes.byref(ev))
        return ev

    def name(self, window):
        out = ctypes.c_char_p()
        if self.x.XFetchName(self.d, window, ctypes.byref(out)) and out.value is not None:
            return out.value.decode("latin-1")
        return None

    def send_protocol(self, window, atom, *extra):
        ev = XEvent()
        ev.xclient.type = CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = self.protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = atom
        ev.xclient.data[1] = 0  # CurrentTime
        for i, value in enumerate(extra, start=2):
            ev.xclient.data[i] = value
        self.x.XSendEvent(self.d, window, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.d)

    def drain(self):
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(XEvent()))


def start_once(display, argv, title, env):
    """(mapped s, ready s, peak RSS KiB) of one start."""
    display.drain()
    started = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = started + 120
    window = None
    while window is None:
        ev = display.next_event(deadline)
        if ev.type == MAP_NOTIFY and not ev.xmap.override_redirect:
            if display.name(ev.xmap.window) == title:
                window = ev.xmap.window
    mapped = time.perf_counter() - started
    display.send_protocol(window, display.ping, window)
    while True:
        ev = display.next_event(deadline)
        if (ev.type == CLIENT_MESSAGE and ev.xclient.message_type == display.protocols
                and ev.xclient.data[0] == display.ping):
            break
    ready = time.perf_counter() - started
    with open(f"/proc/{proc.pid}/status") as f:
        peak = int(next(line for line in f if line.startswith("VmHWM:")).split()[1])
    display.send_protocol(window, display.delete)
    if proc.wait(30) != 0:
        raise SystemExit(f"{argv[0]} ended with status {proc.returncode}")
    return mapped, ready, peak


def list_file(entries):
    """About 50-byte addresses, one per CR LF line."""
    return b"".join(b"https://www.beispiel-seite.de/pfad/zur/seite-%07d\r\n" % i
                    for i in range(entries))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    program = os.path.join(args.build, "app", "pirolan")
    baseline = os.path.join(args.build, "bench", "qt_baseline")
    for path in (program, baseline):
        if not os.access(path, os.X_OK):
            raise SystemExit(f"missing {path}: build with -DPIROLAN_BENCH=ON")

    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display_name = ":" + f.readline().strip()
    try:
        with tempfile.TemporaryDirectory(prefix="pirolan-bench-") as work:
            env = {"PATH": os.environ.get("PATH", ""), "DISPLAY": display_name, "HOME": work,
                   "LANG": "de_DE.UTF-8", "XDG_RUNTIME_DIR": work, "QT_QPA_PLATFORM": "xcb"}
            display = Display(display_name)
            cases = []
            for entries in (10, 100_000, 1_000_000):
                folder = os.path.join(work, f"list-{entries}")
                os.mkdir(folder)
                shutil.copy2(program, folder)
                data = list_file(entries)
                with open(os.path.join(folder, "webseiten.txt"), "wb") as f:
                    f.write(data)
                cases.append((f"{entries:,} entries".replace(",", "."), len(data),
                              [os.path.join(folder, "pirolan")]))
            # Once each unmeasured, so every binary and font is in the page cache.
            start_once(display, [baseline], "Baseline", env)
            for _, _, argv in cases:
                start_once(display, argv, "Pirolan 1.0", env)
            base, measured = [], {name: [] for name, _, _ in cases}
            for _ in range(args.runs):
                for name, _, argv in cases:
                    base.append(start_once(display, [baseline], "Baseline", env))
                    measured[name].append(start_once(display, argv, "Pirolan 1.0", env))
    finally:
        xvfb.terminate()
        xvfb.wait()

    med = lambda runs, i: statistics.median(r[i] for r in runs)
    b_map, b_ready, b_rss = med(base, 0), med(base, 1), med(base, 2)
    print(f"{args.runs} runs each, medians; baseline: empty Qt window "
          f"(mapped {b_map * 1000:.0f} ms, ready {b_ready * 1000:.0f} ms, peak RSS {b_rss / 1024:.1f} MiB)")
    print(f"{'list file':<18}{'size':>9}{'mapped':>9}{'ratio':>7}{'ready':>9}{'ratio':>7}"
          f"{'peak RSS':>11}{'above base':>12}{'/ size':>8}")
    for name, size, _ in cases:
        runs = measured[name]
        m, r, rss = med(runs, 0), med(runs, 1), med(runs, 2)
        above = (rss - b_rss) * 1024
        # Against a file of a few hundred bytes the ratio says nothing.
        per_size = f"{above / size:>8.2f}" if size >= 1_000_000 else f"{'-':>8}"
        print(f"{name:<18}{size / 1e6:>7.1f}MB{m * 1000:>7.0f}ms{m / b_map:>7.2f}"
              f"{r * 1000:>7.0f}ms{r / b_ready:>7.2f}{rss / 1024:>8.1f}MiB"
              f"{above / 1e6:>10.1f}MB{per_size}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
