# Sourced: a private X display (Xvfb) and a throw-away Wine prefix in which
# the Windows program runs as a person would use it. Never the user's ~/.wine.
#   wine_session_start [DPI]  sets DISPLAY and WINEPREFIX, sets an EXIT trap
#   wine_set_dpi DPI        the dots per inch (LogPixels) of programs started next
#   wine_start_program DIR  starts DIR/Pirolan.exe with DIR as working folder
#   wine_wait_window NAME [COUNT]  waits until COUNT visible windows have that title
#   wine_stop_program       ends every process of the prefix
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}

wine_session_start() {
  local dpi=${1:-96}
  wine_session_dir=$(mktemp -d /tmp/pirolan-wine-session.XXXXXX)
  # -displayfd picks a free display: others may be running Xvfb too.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$wine_session_dir/display" \
    >/dev/null 2>&1 &
  wine_xvfb_pid=$!
  trap wine_session_stop EXIT
  local i
  for i in $(seq 100); do
    [ -s "$wine_session_dir/display" ] && break
    sleep 0.1
  done
  [ -s "$wine_session_dir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$wine_session_dir/display")
  export WINEPREFIX=$wine_session_dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A German user with the Western European code page.
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  "$WINE" wineboot -i >/dev/null 2>&1
  # There is no window manager: Wine places the windows and draws their
  # frames itself, and does not wait for a manager's answer on every hide.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine_set_dpi "$dpi"
}

wine_set_dpi() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1
}

wine_session_stop() {
  set +e  # clean up all of it, whatever failed
  wine_stop_program
  [ -n "${wine_xvfb_pid:-}" ] && kill "$wine_xvfb_pid" 2>/dev/null
  wine_xvfb_pid=
  [ -n "${wine_session_dir:-}" ] && rm -rf "$wine_session_dir"
  wine_session_dir=
}

wine_start_program() {
  (cd "$1" && exec "$WINE" ./Pirolan.exe >/dev/null 2>&1) &
  wine_program_pid=$!
}

wine_stop_program() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null
  [ -n "${wine_program_pid:-}" ] && wait "$wine_program_pid" 2>/dev/null
  wine_program_pid=
  return 0
}

# The visible windows titled exactly NAME, one id a line.
wine_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

wine_wait_window() {
  local name=$1 count=${2:-1} i
  for i in $(seq 150); do
    [ "$(wine_windows "$name" | wc -l)" -ge "$count" ] && return 0
    sleep 0.1
  done
  echo "no window \"$name\" (wanted $count)" >&2
  return 1
}
