#!/usr/bin/python3
"""The installed program as its user meets it: /usr/bin/pirolan started by an
ordinary user on a virtual display, worked with the mouse and keyboard
through the end-to-end runner, its files looked for in the user's data
folder and its start page opened in that user's Firefox.

Run by tests/package/run.sh as the test user, on a session bus of its own
(dbus-run-session), with Debian's Python (pyatspi):

    installed.py --home /home/<user> --work DIR [--shots DIR]

HOME must name another folder than --home: the runner ends the browser by
ending every process whose HOME is the user's home.
"""

import argparse
import os
import stat
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import runner  # noqa: E402
import scenarios as sc  # noqa: E402
from driver import Paths  # noqa: E402
from linux_driver import LinuxDriver  # noqa: E402

PROGRAM = "/usr/bin/pirolan"

SCENARIO = sc.Scenario(
    "installed: first start, add, create, the browser opens the page",
    list_file=sc.NO_FILE,
    steps=[sc.Box("error", r"Datei {list} kann nicht geöffnet werden\. {missing}\."),
           sc.MainWindow(),
           sc.Click("BitBtn1"), sc.InputDialog("{server}/eins.html"),
           sc.ContextMenu("Hinzufgen1"), sc.InputDialog("{server}/zwei.html"),
           sc.Click("BitBtn3"), sc.Box("info", r"Ihre Startseite wurde gespeichert!"),
           sc.NoBox()],
    list_after=b"{server}/eins.html\r\n{server}/zwei.html\r\n",
    page_entries=[b"{server}/eins.html", b"{server}/zwei.html"],
    start_page_set=True,
    browser_loads=["/eins.html", "/zwei.html"])


class InstalledDriver(LinuxDriver):
    """The Linux driver on the installed program in the user's own home."""

    def __init__(self, repo_root, user_home):
        super().__init__(None, repo_root, program=PROGRAM)
        self.user_home = user_home

    def prepare(self, scenario):
        self.base = tempfile.mkdtemp(dir=self.work_dir, prefix="run-")
        self._prepare_user(scenario, self.user_home)
        self.running = []
        data = os.path.join(self.home, ".local", "share", "pirolan") + "/"
        return Paths(data, data + "webseiten.txt", data + "prl.htm")

    def start(self):
        # As from a menu entry: by its installed path, from the home folder.
        self.screen.start([PROGRAM], self.home, self.base, HOME=self.home)


def folder_problems(home, missing_before):
    """The data folder and the parents the program made: the user's alone."""
    problems = []
    for path in missing_before:
        try:
            st = os.stat(path)
        except OSError:
            problems.append(f"no folder {path}")
            continue
        if not stat.S_ISDIR(st.st_mode) or stat.S_IMODE(st.st_mode) != 0o700:
            problems.append(f"{path} has mode {stat.S_IMODE(st.st_mode):o}, not 700")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--home", required=True, help="the test user's home")
    parser.add_argument("--work", required=True, help="a folder for the run's own files")
    parser.add_argument("--shots", help="save screenshots of every window here")
    args = parser.parse_args()
    if os.path.realpath(os.environ.get("HOME", "")) == os.path.realpath(args.home):
        raise SystemExit("HOME must not be the user's home (see the module's text)")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    folders = [os.path.join(args.home, *parts)
               for parts in ((".local",), (".local", "share"), (".local", "share", "pirolan"))]
    missing_before = [f for f in folders if not os.path.exists(f)]
    driver = InstalledDriver(REPO, args.home)
    server = runner.LocalSite(runner.answer_page)
    started = time.time()
    driver.open_session(args.work, True)
    try:
        problems = runner.Run(driver, SCENARIO, server, args.shots).run()
    except Exception:  # pylint: disable=broad-except
        problems = [traceback.format_exc()]
    finally:
        driver.close_session()
        server.close()
    problems += folder_problems(args.home, missing_before)
    print(f"{'ok  ' if not problems else 'FAIL'} {SCENARIO.name} ({time.time() - started:.1f} s)")
    for problem in problems:
        print(f"       {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
