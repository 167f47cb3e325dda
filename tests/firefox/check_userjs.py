#!/usr/bin/env python3
"""Checks the user.js rewrite against a real Firefox ESR, case by case.

    check_userjs.py <prefs_tool> <cases folder>

For each <name>.js in the folder (and not *.expected.js) Firefox starts once
with that file as the profile's user.js and once with the file rewritten to
our home page; the prefs it saved in prefs.js then show what it applied:
- the prefs our parser reads as set must be those Firefox set from the
  original file, with the same values;
- after the rewrite Firefox sets exactly the same prefs, the home page
  being ours.
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

URL = "file:///opt/Pirolan/prl.htm"
HOMEPAGE = "browser.startup.homepage"
TIMEOUT = 90


def tool(prefs_tool, *args, data):
    return subprocess.run([prefs_tool, *args], input=data, capture_output=True,
                          check=True).stdout


def active(prefs_tool, data):
    """name -> value of the prefs a pref file sets as the user's."""
    lines = tool(prefs_tool, "active", data=data).decode("ascii").splitlines()
    return dict(line.split("\t", 1) for line in lines)


def run_firefox(profile):
    """A screenshot run: Firefox loads a page, then quits as a user would,
    saving every pref it holds as the user's in prefs.js."""
    env = dict(os.environ, HOME=profile, MOZ_CRASHREPORTER_DISABLE="1")
    env.pop("DISPLAY", None)
    subprocess.run(["firefox-esr", "--headless", "--no-remote", "--profile", profile,
                    "--screenshot", os.path.join(profile, "shot.png"), "about:blank"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=TIMEOUT, check=True)


def firefox_applies(prefs_tool, user_js, work):
    """Starts Firefox with user_js in a copy of the prepared profile; returns
    the user prefs it saved."""
    profile = tempfile.mkdtemp(dir=work)
    shutil.copytree(os.path.join(work, "template"), profile, dirs_exist_ok=True, symlinks=True,
                    ignore=shutil.ignore_patterns("lock", ".parentlock", "shot.png"))
    with open(os.path.join(profile, "user.js"), "wb") as f:
        f.write(user_js)
    try:
        run_firefox(profile)
        with open(os.path.join(profile, "prefs.js"), "rb") as f:
            saved = f.read()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return active(prefs_tool, saved)


def check(prefs_tool, path, work):
    with open(path, "rb") as f:
        original = f.read()
    rewritten = tool(prefs_tool, "rewrite", URL, data=original)
    ours = active(prefs_tool, original)
    before = firefox_applies(prefs_tool, original, work)
    after = firefox_applies(prefs_tool, rewritten, work)
    # Only the file's own prefs count: Firefox saves some of its own too.
    names = {n for n in ours} | {n for n in before if n.startswith("pirolan.")}
    problems = []
    for name in sorted(names):
        # Firefox refuses a value of another type than the pref's default:
        # for the home page only a string counts.
        if name == HOMEPAGE and not ours.get(name, '"').startswith('"'):
            continue
        if before.get(name) != ours.get(name):
            problems.append(f"{name}: Firefox read {before.get(name)!r}, we read {ours.get(name)!r}")
    for name in sorted(names - {HOMEPAGE}):
        if after.get(name) != before.get(name):
            problems.append(f"{name}: {before.get(name)!r} before, {after.get(name)!r} after")
    if after.get(HOMEPAGE) != f'"{URL}"':
        problems.append(f"home page after the rewrite: {after.get(HOMEPAGE)!r}")
    return problems


def main():
    prefs_tool, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    cases = sorted(f for f in os.listdir(folder) if f.endswith(".js") and ".expected." not in f)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="pirolan-userjs-") as work, \
            concurrent.futures.ThreadPoolExecutor(2) as pool:
        # A profile Firefox has started in once: later starts are quicker.
        os.mkdir(os.path.join(work, "template"))
        run_firefox(os.path.join(work, "template"))
        jobs = {case: pool.submit(check, prefs_tool, os.path.join(folder, case), work)
                for case in cases}
        for case, job in jobs.items():
            try:
                problems = job.result()
            except Exception as e:  # one broken run must not hide the others
                problems = [str(e)]
            print(f"{'ok  ' if not problems else 'FAIL'} {case}", flush=True)
            for p in problems:
                print(f"       {p}", flush=True)
            failed += bool(problems)
    print(f"{len(cases) - failed} of {len(cases)} user.js files read alike by Firefox and us")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
