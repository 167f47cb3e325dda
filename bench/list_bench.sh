#!/usr/bin/env bash
# The Windows list with a million entries, under Wine: fill and empty, moving
# the selection, typing to find; medians and ratios against baselines
# measured in the same run (see list_bench.cpp).
#   bench/list_bench.sh [build dir] [entries] [runs]   (build dir: build/win64)
set -euo pipefail
build=${1:-build/win64}
shift || true
cd "$(dirname "$0")/.."
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" googletest g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
  wine wine64 xvfb xauth
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DPIROLAN_BENCH=ON >/dev/null
cmake --build "$build" --target list_bench >/dev/null
. tests/win32/wine-session.sh
wine_session_start
"$WINE" "$build/bench/list_bench.exe" "$@"
