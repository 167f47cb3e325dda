#!/usr/bin/env bash
# Screenshots of the Linux program for a look by eye: the window with a few
# entries, the context menu, the input dialog, message boxes, drags in
# progress with their drop indicator, the edit dialog and the start page in
# Firefox, the frame openbox gives the window, written to build/screenshots/.
set -euo pipefail
build=${1:-build/native}
cd "$(dirname "$0")/../.."
rm -rf build/screenshots
tests/e2e/run-linux.sh "$build" --shots build/screenshots \
  --only "first start" --only "add from the menu, then OK" --only "read-only" \
  --only "acts on the selection" --only "create: the browser" --only "window manager" \
  --only "drag an entry" --only "edit an entry with a double-click"
echo "Screenshots in build/screenshots/"
