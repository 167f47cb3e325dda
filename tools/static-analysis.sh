#!/usr/bin/env bash
# clang-format, clang-tidy and cppcheck over our own sources, Linux and Windows halves;
# any finding fails. Usage: tools/static-analysis.sh <native build> <win64 build>
set -euo pipefail
native=$1
win=$2
cd "$(dirname "$0")/.."

shopt -s nullglob
common=(core/src/*.cpp mainform/*.cpp)
linux=(core/src/posix/*.cpp mainform/qt/*.cpp app/main_qt.cpp)
windows=(core/src/win32/*.cpp mainform/win32/*.cpp app/main_win32.cpp)
existing() { for f in "$@"; do [ -f "$f" ] && echo "$f"; done; }
# clang-tidy on every core, a few files a call (it uses one core a call):
#   tidy BUILD [EXTRA ARG...] -- FILE...
# It counts the system headers' warnings it hides; only findings are worth a line.
tidy() {
  local build=$1 extra=()
  shift
  while [ "$1" != -- ]; do
    extra+=("$1")
    shift
  done
  shift
  printf '%s\n' "$@" | xargs -P "$(nproc)" -n 3 clang-tidy --quiet -p "$build" "${extra[@]}" \
    2> >(grep -vE '^[0-9]+ warnings? generated\.$' >&2)
}

echo "clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "clang-tidy (Linux)"
tidy "$native" -- $(existing "${common[@]}" "${linux[@]}")

# clang parses the MinGW build with the cross compiler's C++ and Windows headers.
echo "clang-tidy (Windows)"
win_args=(--extra-arg=--target=x86_64-w64-mingw32)
while read -r dir; do
  win_args+=(--extra-arg=-isystem"$dir")
done < <(echo | x86_64-w64-mingw32-g++-posix -E -x c++ - -v 2>&1 |
  sed -n '/#include <...> search starts here/,/End of search list/p' | grep '^ ' |
  grep -vE '/include(-fixed)?$' || true)  # GCC's own intrinsics headers are not for clang
tidy "$win" "${win_args[@]}" -- $(existing "${common[@]}" "${windows[@]}")

echo "cppcheck"
cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++20 \
  --inline-suppr --suppress=missingIncludeSystem -I core/include -I mainform \
  $(existing "${common[@]}" "${linux[@]}" "${windows[@]}")
