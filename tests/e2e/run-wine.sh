#!/usr/bin/env bash
# End-to-end tests of the Windows program: the scenario table in scenarios.py,
# run under Wine on a virtual display against <build dir>/app/Pirolan.exe
# (an x86_64 build), at 96 dpi, then a main window, its menu and the input
# dialog and a drag at each other dots per inch the layout must scale to. Further
# arguments go to runner.py instead (--only TEXT, --shots DIR, --dpi N).
set -euo pipefail
build=${1:?usage: tests/e2e/run-wine.sh <build dir> [runner options]}
shift
cd "$(dirname "$0")/../.."
. tools/deps.sh
pirolan_install wine wine64 xvfb xdotool xclip x11-utils x11-xkb-utils imagemagick python3 locales \
  fonts-liberation
pirolan_german_locale
run() { python3 tests/e2e/runner.py --driver wine --build "$build" "$@"; }
if [ $# -gt 0 ]; then
  run "$@"
  exit
fi
run
for dpi in 120 144 192 240; do
  echo "== at $dpi dpi"
  run --dpi "$dpi" --only "add with OK" --only "delete from the menu" --only "drag an entry down"
done
