#!/usr/bin/env bash
# Runs a Windows program under Wine in a throw-away prefix, so no test ever
# touches a real user's registry; exits with the program's exit code.
set -euo pipefail
prefix=$(mktemp -d /tmp/pirolan-wine.XXXXXX)
cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A German user with the Western European code page, as the program expects.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wine64 "$@"
