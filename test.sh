#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test;
# prints each step's wall and CPU time at the end. Steps that share no display
# and no Wine prefix run beside the others (tools/steps.sh).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" "${PIROLAN_TEST_PACKAGES[@]}"
pirolan_german_locale
. tools/steps.sh

configure() {  # dir, extra cmake args...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DPIROLAN_WERROR=ON "$@" >/dev/null
}

# Builds yield the processor to the suites beside them.
build() { nice -n 10 cmake --build "$@"; }

# The Linux program, its tests and benchmarks; the Debian package is made
# from this build, for the prefix the installed program runs from.
native_build() {
  configure build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIROLAN_BENCH=ON \
    -DCMAKE_INSTALL_PREFIX=/usr
  build build/native
}

win64_build() {
  configure build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
  build build/win64
}

# The core's and the form's tests, then the window's; each in a prefix of its own.
win64_tests() {
  tools/wine-run.sh build/win64/tests/core/core_tests.exe
  python3 tests/support/sites.py -- tools/wine-run.sh build/win64/tests/core/fetch_tests.exe
  tools/wine-run.sh build/win64/tests/mainform/mainform_tests.exe
  # The Win32 window needs a display: its own Xvfb and Wine prefix.
  tests/win32/run-tests.sh build/win64
}

# Built with clang: its libFuzzer targets live in this build too.
sanitize_tests() {
  CC=clang CXX=clang++ configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DPIROLAN_SANITIZE=ON \
    -DPIROLAN_FUZZ=ON
  build build/sanitize
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j2
}

fuzzing() {
  local target corpus f
  for target in listfile startpage cp1252 firefox; do
    corpus=$(mktemp -d)  # new finds stay out of the checked-in seeds
    cp tests/fuzz/corpus/$target/* "$corpus"/
    if [ $target = firefox ]; then  # the user.js table, each file after a page path
      for f in tests/firefox/userjs/*.js; do
        { printf '/home/u/C# & Co|x 50%%/gr\xfcn/prl.htm\n'; cat "$f"; } >"$corpus/$(basename "$f")"
      done
    fi
    if ! build/sanitize/tests/fuzz/fuzz_$target -runs=50000 -seed=1 "$corpus" >"$corpus.log" 2>&1; then
      cat "$corpus.log"
      echo "fuzz_$target found a failure"
      exit 1
    fi
    echo "fuzz_$target: $(grep -E '^Done' "$corpus.log")"
    rm -rf "$corpus" "$corpus.log"
  done
}

# One browser after the other: each check starts its own.
browser_checks() {
  python3 tests/firefox/check_userjs.py build/native/tests/firefox/prefs_tool tests/firefox/userjs
  python3 tests/firefox/check_prefsjs.py build/native/tests/firefox/prefs_tool
  python3 tests/firefox/check_framing.py tests/firefox/framing_cases.json
}

i386_build() {
  configure build/i386 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake -DCMAKE_BUILD_TYPE=Release \
    -DPIROLAN_CORE_ONLY=ON
  build build/i386
}

win32_build() {
  configure build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
  build build/win32
}

# The suites that drive windows and browsers against timeouts run alone: beside
# a build they failed now and then on the 2-core machine. Only the suites that
# need no display run beside the builds.
step "native build" native_build
step "Linux program end to end (Xvfb, xdotool, AT-SPI, Firefox ESR, Chromium)" \
  tests/e2e/run-linux.sh build/native
step "Windows x86_64 build" win64_build
step "Windows x86_64 tests under Wine (core, form, window)" win64_tests
step "Windows program end to end under Wine" tests/e2e/run-wine.sh build/win64
step "native tests" ctest --test-dir build/native --output-on-failure -j2
step "the user.js table and the home page in prefs.js in a real Firefox ESR; the framing table in it and in Chromium" \
  browser_checks
step "AddressSanitizer + UBSan build (clang) and tests" sanitize_tests
step_beside "fuzzing (libFuzzer, a short fixed number of runs per target)" fuzzing
step "32-bit core build (i386 Linux)" i386_build
step_beside "32-bit core tests under qemu-i386" qemu-i386 build/i386/tests/core/core_tests
# One package installed at a time on this machine: the lock.
step "Debian package from the native build: validate, install, used by a test user, remove" \
  flock /tmp/pirolan-package.lock tests/package/run.sh build/native
step "static analysis (clang-format, clang-tidy, cppcheck) of the Linux and Windows sources" \
  tools/static-analysis.sh build/native build/win64
step "Windows i686 build" win32_build
steps_finish
