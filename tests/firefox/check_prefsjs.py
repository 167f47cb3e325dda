#!/usr/bin/env python3
"""Checks with a real Firefox ESR how the program sets Firefox's home page.

    check_prefsjs.py <prefs_tool>

prefs_tool sets the page in a profile the way the program does. Then:
- Firefox, started without an address, opens the page: it loads the frame's
  address from a local web server. The profile's "last session" start was
  turned into the home page, and every other line of prefs.js stayed.
- A home page the user sets afterwards, which Firefox's settings write into
  prefs.js, is the one Firefox opens at the next start, and it stays there:
  nothing pins the program's page.
- While Firefox runs on the profile, the program leaves prefs.js alone and
  names the running Firefox.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from local_site import LocalSite  # noqa: E402

TIMEOUT = 90
HOMEPAGE = re.compile(rb'user_pref\("browser\.startup\.homepage", "([^"]*)"\);')
# A profile as a long-time user has it: no welcome pages, no questions. No
# home page and no start behaviour here: those stay in prefs.js.
QUIET = b"".join(line + b"\n" for line in [
    b'user_pref("browser.startup.homepage_override.mstone", "ignore");',
    b'user_pref("browser.aboutwelcome.enabled", false);',
    b'user_pref("startup.homepage_welcome_url", "");',
    b'user_pref("startup.homepage_welcome_url.additional", "");',
    b'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
    b'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
    b'user_pref("browser.shell.checkDefaultBrowser", false);',
])


def answer_page(path):
    return 200, [("Content-Type", "text/html")], f"<html><body>{path}</body></html>".encode()


def firefox(profile, home, *args):
    env = dict(os.environ, HOME=home, MOZ_CRASHREPORTER_DISABLE="1")
    env.pop("DISPLAY", None)
    return subprocess.Popen(["firefox-esr", "--headless", "--no-remote", "--profile", profile,
                             *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(20)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    except ProcessLookupError:
        pass


def started_on(profile, home, server, path):
    """Starts Firefox without an address; the paths it asked the server for
    until path came (or the time ran out)."""
    server.asked.clear()
    proc = firefox(profile, home)
    try:
        deadline = time.time() + TIMEOUT
        while path not in server.asked and time.time() < deadline:
            time.sleep(0.2)
        time.sleep(1)  # anything else it would load
        return list(server.asked)
    finally:
        stop(proc)


def homepage(profile):
    with open(os.path.join(profile, "prefs.js"), "rb") as f:
        found = HOMEPAGE.findall(f.read())
    return found[-1].decode() if found else None


def main():
    prefs_tool = os.path.abspath(sys.argv[1])
    problems = []
    server = LocalSite(answer_page)
    with tempfile.TemporaryDirectory(prefix="pirolan-prefsjs-") as work:
        home = os.path.join(work, "home")
        root = os.path.join(work, "firefox")
        profile = os.path.join(root, "p")
        os.makedirs(home)
        os.makedirs(profile)
        # A profile Firefox has made and written prefs.js into itself.
        proc = firefox(profile, home, "--screenshot", os.path.join(work, "shot.png"), "about:blank")
        proc.wait(TIMEOUT)
        for name in ("lock", ".parentlock"):
            if os.path.lexists(os.path.join(profile, name)):
                os.remove(os.path.join(profile, name))
        with open(os.path.join(root, "profiles.ini"), "w") as f:
            f.write("[Profile0]\nName=default-esr\nIsRelative=1\nPath=p\nDefault=1\n")
        with open(os.path.join(profile, "user.js"), "wb") as f:
            f.write(QUIET)
        # The user had Firefox open the windows and tabs of the last session.
        with open(os.path.join(profile, "prefs.js"), "ab") as f:
            f.write(b'user_pref("browser.startup.page", 3);\n')
        with open(os.path.join(profile, "prefs.js"), "rb") as f:
            before = f.read()

        page = os.path.join(work, "Pirolan 1", "prl.htm")
        os.makedirs(os.path.dirname(page))
        with open(page, "wb") as f:
            f.write(b"<html><head><title>Pirolan 1.0</title></head><body>\r\n"
                    b'<iframe height="768" width="980" src="' + server.address.encode() +
                    b'/ours.html">x</iframe>\r\n<hr>\r\n')
        url = "file://" + urllib.parse.quote(page)

        said = subprocess.run([prefs_tool, "set", url, root], capture_output=True, text=True,
                              check=True).stdout.strip()
        if said != "Firefox: 1 set, was 3":
            problems.append(f"setting the page: {said!r}")
        with open(os.path.join(profile, "prefs.js"), "rb") as f:
            after = f.read()
        kept = [line for line in before.splitlines() if b"browser.startup.page" not in line]
        problems += [f"prefs.js lost {line!r}" for line in kept if line not in after.splitlines()]
        if b'user_pref("browser.startup.page", 1);' not in after.splitlines():
            problems.append("the start did not become the home page")
        with open(os.path.join(profile, "user.js"), "rb") as f:
            if f.read() != QUIET:
                problems.append("user.js changed")
        print("set:", said)

        requested = started_on(profile, home, server, "/ours.html")
        if "/ours.html" not in requested:
            problems.append(f"Firefox did not open the page: it asked for {requested}")
        print("first start asked for", requested)

        # The user sets another home page in Firefox's settings, which write
        # it into prefs.js (Firefox closed meanwhile).
        theirs = server.address + "/theirs.html"
        with open(os.path.join(profile, "prefs.js"), "rb") as f:
            text = f.read()
        with open(os.path.join(profile, "prefs.js"), "wb") as f:
            f.write(HOMEPAGE.sub(b'user_pref("browser.startup.homepage", "' + theirs.encode() +
                                 b'");', text))
        requested = started_on(profile, home, server, "/theirs.html")
        print("after the user's change, the next start asked for", requested)
        if "/theirs.html" not in requested or "/ours.html" in requested:
            problems.append(f"the user's home page did not stay: Firefox asked for {requested}")
        if homepage(profile) != theirs:
            problems.append(f"prefs.js holds the home page {homepage(profile)!r} after the start")

        # A running Firefox: left alone, and named.
        server.asked.clear()
        proc = firefox(profile, home)
        try:
            deadline = time.time() + TIMEOUT
            while not server.asked and time.time() < deadline:
                time.sleep(0.2)
            with open(os.path.join(profile, "prefs.js"), "rb") as f:
                running_before = f.read()
            said = subprocess.run([prefs_tool, "set", url, root], capture_output=True, text=True,
                                  check=True).stdout.strip()
            with open(os.path.join(profile, "prefs.js"), "rb") as f:
                running_after = f.read()
        finally:
            stop(proc)
        print("while Firefox runs:", said)
        if said != f"Firefox: 0 set, running {profile}":
            problems.append(f"a running Firefox was not named: {said!r}")
        if running_after != running_before:
            problems.append("prefs.js of the running Firefox changed")

    for problem in problems:
        print("FAIL", problem)
    print("real Firefox:", "all checks passed" if not problems else f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
