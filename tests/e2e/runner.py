#!/usr/bin/env python3
"""Runs the scenario table (scenarios.py) against the real program through
one platform's driver and checks what every scenario left behind.

    runner.py --driver linux --build build/native [--only TEXT] [--shots DIR] [--dpi N]
"""

import argparse
import dataclasses
import os
import re
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import scenarios as sc  # noqa: E402
from driver import DriverError  # noqa: E402
from local_site import LocalSite  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

TITLE = "Pirolan 1.0"
PAGE_HEAD = b"<html><head><title>Pirolan 1.0</title></head><body>"
FRAME = (b'<iframe height="768" width="980" src="',
         b'">Ihr Browser unterst\xfctzt leider keine iFrames.</iframe>')
LINK = (b'<p><a href="', b'">', b'</a><br>Diese Seite l\xe4sst sich nicht in einem Rahmen anzeigen. '
        b'Ein Klick auf die Adresse \xf6ffnet sie.</p>')


def page_bytes(entries):
    """The start page the program must write for these entries: an address
    (bytes) becomes a frame line, sc.Link(address) a link line."""
    lines = [PAGE_HEAD]
    for entry in entries:
        if isinstance(entry, sc.Link):
            lines += [LINK[0] + entry.address + LINK[1] + entry.address + LINK[2], b"<hr>"]
        else:
            lines += [FRAME[0] + entry + FRAME[1], b"<hr>"]
    return b"".join(line + b"\r\n" for line in lines)


# How the page server answers a path that begins with a name: status, header
# fields, seconds to wait first. Others: 200 with no field.
SITE_ANSWERS = {
    "/verweigert": (200, [("X-Frame-Options", "DENY")], 0),
    "/nur-selbst": (200, [("X-Frame-Options", "SAMEORIGIN")], 0),
    "/ahnen-stern": (200, [("Content-Security-Policy", "frame-ancestors *")], 0),
    "/ahnen-keine": (200, [("Content-Security-Policy", "default-src *; frame-ancestors 'none'")], 0),
    "/nur-bericht": (200, [("Content-Security-Policy-Report-Only", "frame-ancestors 'none'")], 0),
    # Redirects: only the last answer counts.
    "/umleitung-zu-verweigert": (302, [("Location", "/verweigert-ziel.html")], 0),
    "/umleitung-frei": (302, [("Location", "/eins.html"), ("X-Frame-Options", "DENY")], 0),
    "/langsam": (200, [], 1.5),
    # Error answers: the check cannot tell, so frames as before (these render).
    "/verboten": (403, [], 0),
    "/wartung": (503, [], 0),
}


def answer_page(path):
    """A small page titled by its path, answered as SITE_ANSWERS says."""
    status, fields, wait = next((a for p, a in SITE_ANSWERS.items() if path.startswith(p)),
                                (200, [], 0))
    time.sleep(wait)
    body = f"<html><head><title>{path}</title></head><body>{path}</body></html>"
    return status, [("Content-Type", "text/html; charset=utf-8"), *fields], body.encode()


class Run:
    """One scenario on one driver."""

    def __init__(self, driver, scenario, server, shots):
        self.d, self.s, self.server, self.shots = driver, scenario, server, shots
        self.problems = []
        self.shot_count = 0

    def fill(self, text):
        return text.replace("{server}", self.server.address)

    def fill_bytes(self, data):
        return data.replace(b"{server}", self.server.address.encode())

    def pattern(self, regex):
        fills = {"list": self.d.shown_path(self.paths.list_file),
                 "page": self.d.shown_path(self.paths.page_file),
                 "page_url": self.d.page_url(self.paths.page_file), **self.d.reasons}
        for key, value in fills.items():
            regex = regex.replace("{" + key + "}", re.escape(value))
        return regex

    def shot(self, what):
        if not self.shots:
            return None
        self.shot_count += 1
        slug = re.sub(r"[^a-z0-9]+", "-", self.s.name.lower()).strip("-")
        return os.path.join(self.shots, f"{slug}-{self.shot_count}-{what}.png")

    def step(self, step):
        d = self.d
        if isinstance(step, sc.MainWindow):
            self.problems += [f"main window: {p}" for p in d.check_main_window()]
        elif isinstance(step, sc.Frame):
            self.problems += [f"frame: {p}" for p in d.check_frame(self.shot("frame"))]
        elif isinstance(step, sc.Click):
            d.click(step.control)
        elif isinstance(step, sc.SelectRow):
            d.select_row(step.row)
        elif isinstance(step, sc.ClickList):
            d.click_list(step.row)
        elif isinstance(step, sc.TypeInList):
            time.sleep(0.6)  # a search of its own, not the end of the last one
            d.type_text(step.text)
        elif isinstance(step, sc.ContextMenu):
            d.open_context_menu(step.row, step.key)
            d.hover_menu_item(step.item)
            if path := self.shot("menu"):
                d.screenshot("menu", path)
            d.click_menu_item(step.item)
        elif isinstance(step, sc.DragRow):
            problems = d.drag_row(step.from_row, step.before_row, self.shot("drag"))
            self.problems += [f"drag: {p}" for p in problems or []]
        elif isinstance(step, sc.ListKey):
            d.list_key(step.key)
        elif isinstance(step, sc.DoubleClickRow):
            d.double_click_row(step.row)
        elif isinstance(step, sc.InputDialog):
            d.wait_input_dialog(step.caption)
            if step.prefilled is not None:
                shown = d.field_text()
                if shown is not None and shown != step.prefilled:
                    self.problems.append(f"the field showed {shown!r}, not {step.prefilled!r}")
            if step.text is not None and step.prefilled is not None and not step.typed_over:
                d.replace_field_text(self.fill(step.text))
            elif step.text is not None:
                d.type_text(self.fill(step.text))
            if step.paste is not None:
                d.paste(step.paste)
            if path := self.shot("dialog"):
                d.screenshot("dialog", path)
            if step.finish in ("Return", "Escape"):
                d.key(step.finish)
            else:
                d.click_dialog_button({"OK": "OkButton", "Abbrechen": "CancelButton"}[step.finish])
        elif isinstance(step, sc.Box):
            box = d.wait_box(self.shot(f"{step.kind}-box"))
            if box.title != TITLE:
                self.problems.append(f"box titled {box.title!r}")
            if box.kind != step.kind:
                self.problems.append(f"{box.kind} box where an {step.kind} box was due")
            if not re.fullmatch(self.pattern(step.text), box.text, re.S):
                self.problems.append(f"box text {box.text!r}")
            d.close_box()
        elif isinstance(step, sc.Clipboard):
            held = d.clipboard_text()
            if not re.fullmatch(self.pattern(step.text), held or "", re.S):
                self.problems.append(f"the clipboard holds {held!r}")
        elif isinstance(step, sc.ScreenReader):
            self.problems += [f"screen reader: {p}" for p in d.screen_reader_problems(step.dialog)]
        elif isinstance(step, sc.DialogFrame):
            self.problems += [f"{step.title}: {p}" for p in d.dialog_frame_problems(step.title)]
        elif isinstance(step, sc.RenameProgramFolder):
            self.paths = d.rename_program_folder(step.new_name)
        elif isinstance(step, sc.StatusText):
            self.problems += self.status_text(step.text)
        elif isinstance(step, sc.NoBox):
            time.sleep(0.6)
            if opened := d.open_windows():
                self.problems.append(f"unexpected {opened}")
        else:
            raise TypeError(step)

    def run(self):
        s, d = self.s, self.d
        if isinstance(s.list_file, bytes):
            s = dataclasses.replace(s, list_file=self.fill_bytes(s.list_file))
        self.paths = d.prepare(s)
        before = None
        if os.path.isfile(self.paths.list_file):
            # Back-dated, so that any rewrite shows in the time stamp.
            before = time.time() - 3600
            os.utime(self.paths.list_file, (before, before))
        d.start()
        try:
            for step in s.steps:
                self.step(step)
            self.check_shown_rows()
            if path := self.shot("window"):
                d.screenshot("window", path)
        except DriverError as e:
            self.problems.append(str(e))
        code = d.close_program()
        if code != 0:
            self.problems.append(f"exit code {code}")
        self.check_files(before)
        d.stop_browsers()
        if s.browser_loads and not self.problems and d.has_browser:
            wanted = set(s.browser_loads)
            for browser in filter(s.has, d.browsers()):
                self.server.asked.clear()
                after = self.follow_link if s.link_loads else None
                self.problems += [f"{browser}: {p}" for p in d.open_browser(
                    browser, TITLE, lambda: wanted <= self.server.paths(), 120,
                    self.shot(browser.lower()), after_load=after)]
        return self.problems

    def status_text(self, regex):
        """Panel 0 comes to read as regex says (a site's check may take a moment)."""
        deadline = time.time() + 10
        while True:
            text = self.d.panel_text(0)
            if text is None or re.fullmatch(regex, text, re.S):
                return []
            if time.time() > deadline:
                return [f"panel 0 reads {text!r}"]
            time.sleep(0.25)

    def follow_link(self):
        """In the open browser: the page's first link opens its site in the
        tab, and Back shows the start page again (its frames may come from
        the cache: the tab's title tells)."""
        link = set(self.s.link_loads)
        self.server.asked.clear()
        if not self.d.follow_page_link():
            return ["no link on the page"]
        if not wait_until(lambda: link <= self.server.paths(), 30):
            return [f"the link did not load {sorted(link - self.server.paths())}"]
        if not wait_until(lambda: TITLE not in self.d.browser_title(), 30):
            return ["the site did not open in the tab"]
        self.d.browser_back()
        if not wait_until(lambda: TITLE in self.d.browser_title(), 30):
            return [f"Back did not show the start page again: {self.d.browser_title()!r}"]
        return []

    def check_shown_rows(self):
        """The rows and the selection the window shows, where the driver can
        read them."""
        s = self.s
        if s.rows_after is None and s.selected_after is None:
            return
        shown = self.d.shown_rows()
        if shown is None:
            return
        rows, selected = shown
        if s.rows_after is not None and rows != s.rows_after:
            self.problems.append(f"the list shows {rows!r}")
        if s.selected_after is not None and selected != s.selected_after:
            self.problems.append(f"row {selected} is selected, not row {s.selected_after}")

    def check_files(self, before):
        s, p = self.s, self.paths
        list_now = read(p.list_file)
        if s.list_after is None:
            if os.path.exists(p.list_file):
                self.problems.append("a list file was created")
        elif list_now != self.fill_bytes(s.list_after):
            self.problems.append(f"list file holds {list_now!r}")
        if s.untouched and before is not None and os.path.getmtime(p.list_file) != before:
            self.problems.append("the list file was rewritten")
        page_now = read(p.page_file)
        if s.page_entries is None:
            if page_now is not None:
                self.problems.append("a start page was written")
        elif page_now != page_bytes([sc.Link(self.fill_bytes(e.address)) if isinstance(e, sc.Link)
                                     else self.fill_bytes(e) for e in s.page_entries]):
            self.problems.append(f"start page holds {page_now!r}")
        for browser, start_page in self.d.start_pages().items():
            set_here = s.start_page_set and s.has(browser) and browser not in s.running
            wanted = p.page_file if set_here else None
            if start_page != wanted:
                self.problems.append(f"{browser} start page {start_page!r}")
        self.problems += self.d.browser_problems()
        for name in s.files_after:
            if not os.path.exists(os.path.join(p.program_dir, name)):
                self.problems.append(f"no {name}")


def wait_until(test, timeout):
    deadline = time.time() + timeout
    while not test():
        if time.time() > deadline:
            return False
        time.sleep(0.2)
    return True


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def make_driver(name, build, dpi):
    if name == "linux":
        if dpi != 96:
            raise SystemExit("--dpi: only the wine driver sets the dots per inch")
        from linux_driver import LinuxDriver
        return LinuxDriver(build, REPO)
    if name == "wine":
        from wine_driver import WineDriver
        return WineDriver(build, REPO, dpi)
    raise SystemExit(f"no driver {name!r}")


def not_run_reason(scenario, driver, name):
    """Why the scenario cannot run with this driver, None if it can."""
    if name in scenario.not_on:
        return scenario.not_on[name]
    if scenario.window_manager and not driver.has_window_manager:
        return f"the {name} driver runs no window manager"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", default="linux")
    parser.add_argument("--build", required=True, help="the build directory holding app/")
    parser.add_argument("--only", action="append",
                        help="run the scenarios whose name holds this text (repeatable)")
    parser.add_argument("--shots", help="save screenshots of every window here")
    parser.add_argument("--dpi", type=int, default=96,
                        help="the monitor's dots per inch (wine driver: the prefix's LogPixels)")
    args = parser.parse_args()

    chosen = [s for s in sc.SCENARIOS if not args.only or any(o in s.name for o in args.only)]
    if not chosen:
        raise SystemExit(f"no scenario's name holds {' or '.join(args.only)}")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    driver = make_driver(args.driver, os.path.abspath(args.build), args.dpi)
    server = LocalSite(answer_page)
    passed = failed = 0
    not_run = []
    with tempfile.TemporaryDirectory(prefix="pirolan-e2e-") as work:
        try:
            driver.open_session(work, driver.has_browser and any(s.browser_loads for s in chosen))
            for scenario in chosen:
                if reason := not_run_reason(scenario, driver, args.driver):
                    print(f"not run {scenario.name} ({reason})", flush=True)
                    not_run.append(scenario.name)
                    continue
                started = time.time()
                try:
                    problems = Run(driver, scenario, server, args.shots).run()
                except Exception:  # a broken driver must not hide the other scenarios
                    problems = [traceback.format_exc()]
                took = f"({time.time() - started:.1f} s)"
                if problems:
                    print(f"FAIL {scenario.name} {took}", flush=True)
                    for problem in problems:
                        print(f"       {problem}", flush=True)
                    failed += 1
                elif scenario.browser_loads and not driver.has_browser:
                    # Its steps up to the browser passed, but the browser is what it is about.
                    print(f"not run {scenario.name} {took}: no browser opens the page with the "
                          f"{args.driver} driver; the steps before it passed", flush=True)
                    not_run.append(scenario.name)
                else:
                    print(f"ok   {scenario.name} {took}", flush=True)
                    passed += 1
        finally:
            driver.close_session()
            server.close()
    print(f"{passed} of {passed + failed} scenarios passed"
          + (f"; {len(not_run)} not run" if not_run else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
