#!/usr/bin/env bash
# Installs what is missing, builds the Linux program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIROLAN_TESTS=OFF >/dev/null
cmake --build build/release
program=build/release/app/pirolan
# The program keeps its list beside itself; an empty one lets the first start open quietly.
[ -e build/release/app/webseiten.txt ] || : > build/release/app/webseiten.txt
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start the program on a desktop, or without one under a virtual display:"
  echo "  xvfb-run -a $program"
  exit 1
fi
exec "$program"
