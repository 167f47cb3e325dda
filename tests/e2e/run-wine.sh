#!/usr/bin/env bash
# End-to-end tests of the Windows program: the scenario table in scenarios.py,
# run under Wine on a virtual display against <build dir>/app/Pirolan.exe
# (an x86_64 build). Further arguments go to runner.py (--only TEXT, --shots DIR).
set -euo pipefail
build=${1:?usage: tests/e2e/run-wine.sh <build dir> [runner options]}
shift
cd "$(dirname "$0")/../.."
. tools/deps.sh
pirolan_install wine wine64 xvfb xdotool xclip x11-utils x11-xkb-utils imagemagick python3 locales \
  fonts-liberation
pirolan_german_locale
exec python3 tests/e2e/runner.py --driver wine --build "$build" "$@"
