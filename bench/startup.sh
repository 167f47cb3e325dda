#!/usr/bin/env bash
# Start-up time and peak memory of the Linux program against an empty Qt
# window of the same size, for list files of 10, 100,000 and 1,000,000
# entries: builds both, then runs startup.py (further arguments go to it).
set -euo pipefail
build=${1:-build/native}
shift || true
cd "$(dirname "$0")/.."
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" libbenchmark-dev xvfb python3
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIROLAN_BENCH=ON >/dev/null
cmake --build "$build" --target pirolan qt_baseline
exec python3 bench/startup.py "$build" "$@"
