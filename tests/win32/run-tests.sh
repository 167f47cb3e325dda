#!/usr/bin/env bash
# Runs the Win32 front end's tests under Wine on a private X display.
#   tests/win32/run-tests.sh BUILD_DIR [gtest arguments...]   (BUILD_DIR: build/win64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
. "$here/wine-session.sh"
wine_session_start
"$WINE" "$build/tests/win32_tests.exe" "$@"
