#!/usr/bin/env bash
# End-to-end scenarios of the Windows program under Wine (Xvfb, xdotool).
#   tests/e2e/run-wine.sh BUILD_DIR [scenario names...]   (BUILD_DIR: build/win64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/deps.sh"
pirolan_install wine64 xvfb xdotool x11-utils imagemagick python3
exec python3 "$here/wine_scenarios.py" "$1" "${@:2}"
