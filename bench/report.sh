#!/usr/bin/env bash
# One report of every measurement: the core's load, save and start page
# against plain reads and writes, a move and an edit of one entry against the
# save that follows them, and the Linux program's start-up time and
# peak memory against an empty Qt window; all medians, each ratio against a
# baseline measured in the same run, and a move and an edit in the real window
# with a million entries against an add there, and the window's start-up, an
# add, a click and "Erstellen" with the sites' checks offline or slow against
# none. Usage: bench/report.sh [build dir]
set -euo pipefail
build=${1:-build/native}
cd "$(dirname "$0")/.."
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" libbenchmark-dev xvfb python3
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIROLAN_BENCH=ON >/dev/null
cmake --build "$build" --target core_bench pirolan qt_baseline window_bench frame_bench >/dev/null

json=$(mktemp)
trap 'rm -f "$json"' EXIT
echo "== core: medians of 5 repetitions"
"$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 bench/ratios.py "$json"
echo
echo "== Linux program: start-up and peak memory"
python3 bench/startup.py "$build"
echo
echo "== Linux window: a million entries, from the key or drop to the list drawn again"
"$build/bench/window_bench"
echo
echo "== Linux window: a million entries, the sites' checks offline and slow against none"
"$build/bench/frame_bench" 2>/dev/null
