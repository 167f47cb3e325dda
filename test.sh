#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" "${PIROLAN_TEST_PACKAGES[@]}"
pirolan_german_locale

step() { printf '\n== %s\n' "$*"; }

configure() {  # dir, extra cmake args...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DPIROLAN_WERROR=ON "$@" >/dev/null
}

step "native build"
configure build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIROLAN_BENCH=ON
cmake --build build/native
step "native tests"
ctest --test-dir build/native --output-on-failure -j2

step "the user.js table in a real Firefox ESR"
python3 tests/firefox/check_userjs.py build/native/tests/firefox/prefs_tool tests/firefox/userjs

step "the framing table in real Chromium and Firefox ESR"
python3 tests/firefox/check_framing.py tests/firefox/framing_cases.json

step "32-bit core tests (i386 Linux under qemu-i386)"
configure build/i386 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake -DCMAKE_BUILD_TYPE=Release \
  -DPIROLAN_CORE_ONLY=ON
cmake --build build/i386
qemu-i386 build/i386/tests/core/core_tests

step "AddressSanitizer + UBSan build and tests"
configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DPIROLAN_SANITIZE=ON
cmake --build build/sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j2

step "fuzzing (libFuzzer, a short fixed number of runs per target)"
CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIROLAN_FUZZ=ON \
  -DPIROLAN_SANITIZE=ON
cmake --build build/fuzz
for target in listfile startpage cp1252 firefox; do
  corpus=$(mktemp -d)  # new finds stay out of the checked-in seeds
  cp tests/fuzz/corpus/$target/* "$corpus"/
  if [ $target = firefox ]; then  # the user.js table, each file after a page path
    for f in tests/firefox/userjs/*.js; do
      { printf '/home/u/C# & Co|x 50%%/gr\xfcn/prl.htm\n'; cat "$f"; } >"$corpus/$(basename "$f")"
    done
  fi
  if ! build/fuzz/tests/fuzz/fuzz_$target -runs=50000 -seed=1 "$corpus" >"$corpus.log" 2>&1; then
    cat "$corpus.log"
    echo "fuzz_$target found a failure"
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^Done' "$corpus.log")"
  rm -rf "$corpus" "$corpus.log"
done

step "Windows x86_64 build, tests under Wine"
configure build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build/win64
tools/wine-run.sh build/win64/tests/core/core_tests.exe
python3 tests/support/sites.py -- tools/wine-run.sh build/win64/tests/core/fetch_tests.exe
tools/wine-run.sh build/win64/tests/mainform/mainform_tests.exe
# The Win32 window needs a display: its own Xvfb and Wine prefix.
tests/win32/run-tests.sh build/win64

step "static analysis (clang-format, clang-tidy, cppcheck) of the Linux and Windows sources"
tools/static-analysis.sh build/native build/win64

step "Windows i686 build"
configure build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build/win32

# End-to-end tests of the Linux program (Xvfb, xdotool, Firefox).
[ -x tests/e2e/run-linux.sh ] && { step "Linux program end to end"; tests/e2e/run-linux.sh build/native; }

step "Debian package: build, validate, install, used by a test user, remove"
tests/package/run.sh build/package

# End-to-end tests of the Windows program under Wine.
[ -x tests/e2e/run-wine.sh ] && { step "Windows program end to end under Wine"; tests/e2e/run-wine.sh build/win64; }

step "all tests passed"
