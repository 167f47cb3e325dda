#!/usr/bin/env python3
"""Takes the screenshot the package's metainfo shows: the built Linux program
on a virtual display with three entries in its list, written to
res/screenshots/hauptfenster.png.

    tools/appstream-screenshot.py [build dir]   (default build/native)
"""

import os
import shutil
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import runner  # noqa: E402
import scenarios as sc  # noqa: E402
from linux_driver import LinuxDriver  # noqa: E402

SCENARIO = sc.Scenario(
    "hauptfenster",
    list_file=b"https://de.wikipedia.org/\r\nhttps://www.tagesschau.de/\r\nhttps://www.dwd.de/\r\n",
    steps=[sc.MainWindow(), sc.SelectRow(1)],
    list_after=b"https://de.wikipedia.org/\r\nhttps://www.tagesschau.de/\r\nhttps://www.dwd.de/\r\n",
    untouched=True)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build", "native"))
    driver = LinuxDriver(build, REPO)
    server = runner.LocalSite(runner.answer_page)
    with tempfile.TemporaryDirectory(prefix="pirolan-shot-") as work:
        shots = os.path.join(work, "shots")
        os.mkdir(shots)
        driver.open_session(work, False)
        try:
            problems = runner.Run(driver, SCENARIO, server, shots).run()
        finally:
            driver.close_session()
            server.close()
        if problems:
            raise SystemExit("\n".join(problems))
        target = os.path.join(REPO, "res", "screenshots", "hauptfenster.png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(shots, "hauptfenster-1-window.png"), target)
        print(target)


if __name__ == "__main__":
    main()
