#!/usr/bin/env bash
# End-to-end tests of the Linux program: the scenario table in scenarios.py,
# run on a virtual display against <build dir>/app/pirolan. Further arguments
# go to runner.py (--only TEXT, --shots DIR).
set -euo pipefail
build=${1:?usage: tests/e2e/run-linux.sh <build dir> [runner options]}
shift
cd "$(dirname "$0")/../.."
. tools/deps.sh
pirolan_install xvfb xdotool x11-utils x11-xkb-utils imagemagick firefox-esr python3 locales openbox xclip \
  fonts-liberation fonts-dejavu-core dbus-daemon at-spi2-core python3-pyatspi
pirolan_german_locale
# Debian's Python: the window is read through its accessibility library (pyatspi).
exec /usr/bin/python3 tests/e2e/runner.py --driver linux --build "$build" "$@"
