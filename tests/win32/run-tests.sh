#!/usr/bin/env bash
# Runs the Win32 front end's tests under Wine on a private X display, at
# 96 dpi and at each other dots per inch the layout must scale to (the
# prefix's LogPixels; the tests check that they got it).
#   tests/win32/run-tests.sh BUILD_DIR [gtest arguments...]   (BUILD_DIR: build/win64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
. "$here/wine-session.sh"
wine_session_start
for dpi in ${PIROLAN_DPIS:-96 120 144 192 240}; do
  echo "== at $dpi dpi"
  wine_set_dpi "$dpi"
  PIROLAN_DPI=$dpi "$WINE" "$build/tests/win32_tests.exe" "$@"
done
