#!/usr/bin/env python3
"""Checks the table of framing cases against the real Chromium and Firefox ESR.

    check_framing.py <framing_cases.json>

A local web server answers /doc/<browser>/<n> with case n's header fields. A
page opened from a file: URL holds one frame per case, and each browser
opens it once, headless, until the page has loaded. A framed document that
really renders asks the server for its picture, /seen/<browser>/<n>; a
refused one is never parsed, so its picture is never asked for. Before the
table counts, the signal itself is checked: the frame of the case without
headers must show and the one with DENY must not, and every frame's
document must have been asked for.

For each case the table names what each engine does: "shown" must ask for
the picture, "refused: ..." must not; "unknown" (a case the rules do not
decide) is only reported.
"""

import concurrent.futures
import html
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from local_site import LocalSite  # noqa: E402

TIMEOUT = 120
GIF = b"GIF89a\x01\x00\x01\x00\x00\x00\x00;"
# The case that must show, and the one that must not, for the signal to count.
CONTROL_SHOWN = []
CONTROL_REFUSED = [["X-Frame-Options", "DENY"]]


def answer_case(cases, path):
    """/doc/<browser>/<n>: case n's document with its header fields, which
    shows its picture /seen/<browser>/<n> once it renders."""
    parts = path.strip("/").split("/")
    if len(parts) != 3 or parts[0] not in ("doc", "seen") or not parts[2].isdigit() \
            or int(parts[2]) >= len(cases):
        return 404, [], b""
    kind, browser, n = parts[0], parts[1], int(parts[2])
    if kind == "seen":
        return 200, [("Content-Type", "image/gif"), ("Cache-Control", "no-store")], GIF
    body = f'<html><body>{n}<img src="/seen/{browser}/{n}" width="8" height="8"></body></html>'
    return 200, [("Content-Type", "text/html; charset=utf-8"), *cases[n]["headers"],
                 ("Cache-Control", "no-store")], body.encode()


def parent_page(path, server, browser, count):
    frames = "".join(f'<iframe width="60" height="30" src="{html.escape(server.address)}'
                     f'/doc/{browser}/{n}"></iframe>' for n in range(count))
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"<!DOCTYPE html><html><body>{frames}</body></html>")


def run_browser(browser, page, work):
    """Opens the page headless; returns once the page (frames included) has
    loaded and the browser has ended."""
    home = tempfile.mkdtemp(dir=work)
    shot = os.path.join(home, "shot.png")
    url = "file://" + page
    if browser == "chromium":
        argv = ["chromium", "--headless=new", "--no-sandbox", "--disable-background-networking",
                "--disable-component-update", "--no-first-run", "--disable-gpu",
                f"--user-data-dir={home}/data", "--window-size=1280,1024", f"--screenshot={shot}",
                url]
    else:
        argv = ["firefox-esr", "--headless", "--no-remote", "--profile", home,
                "--screenshot", shot, url]
    env = dict(os.environ, HOME=home, MOZ_CRASHREPORTER_DISABLE="1")
    env.pop("DISPLAY", None)
    subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=TIMEOUT, check=True)


def judge(cases, server, browser):
    """(problems with the signal, {case n: True when shown})."""
    asked = server.paths()
    shown = {n: f"/seen/{browser}/{n}" in asked for n in range(len(cases))}
    problems = [f"{browser} never asked for case {n}'s document"
                for n in range(len(cases)) if f"/doc/{browser}/{n}" not in asked]
    for n, case in enumerate(cases):
        if case["headers"] == CONTROL_SHOWN and not shown[n]:
            problems.append(f"{browser} did not show the frame without headers")
        if case["headers"] == CONTROL_REFUSED and shown[n]:
            problems.append(f"{browser} showed the frame with DENY")
    if not any(c["headers"] == CONTROL_SHOWN for c in cases) or \
            not any(c["headers"] == CONTROL_REFUSED for c in cases):
        problems.append("the table lacks a control case (no headers; DENY)")
    return problems, shown


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        cases = json.load(f)
    browsers = ["chromium", "firefox"]
    server = LocalSite(lambda path: answer_case(cases, path))
    try:
        with tempfile.TemporaryDirectory(prefix="pirolan-framing-") as work, \
                concurrent.futures.ThreadPoolExecutor(len(browsers)) as pool:
            pages = {b: os.path.join(work, f"{b}.html") for b in browsers}
            for b in browsers:
                parent_page(pages[b], server, b, len(cases))
            for job in [pool.submit(run_browser, b, pages[b], work) for b in browsers]:
                job.result()
            seen = {b: judge(cases, server, b) for b in browsers}
    finally:
        server.close()

    signal = [p for b in browsers for p in seen[b][0]]
    for problem in signal:
        print(f"FAIL signal: {problem}")
    failed = 0
    for n, case in enumerate(cases):
        notes, wrong = [], False
        for b in browsers:
            want = case[b].split(":")[0]
            did = "shown" if seen[b][1][n] else "refused"
            if want == "unknown":
                notes.append(f"{b}: {did} (the rules leave it unknown)")
            elif want != did:
                wrong = True
                notes.append(f"{b}: {did}, the table says {case[b]!r}")
        failed += wrong
        print(f"{'FAIL' if wrong else 'ok  '} {case['name']}", flush=True)
        for note in notes:
            print(f"       {note}")
    print(f"{len(cases) - failed} of {len(cases)} framing cases as the table says in "
          f"{' and '.join(browsers)}")
    return 1 if failed or signal else 0


if __name__ == "__main__":
    sys.exit(main())
