#!/usr/bin/env bash
# Screenshots of the Windows program under Wine: the main window, its context
# menu open, and the add command's input dialog.
#   tests/win32/screenshots.sh BUILD_DIR [OUT_DIR]   (BUILD_DIR: build/win64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
. "$here/wine-session.sh"

wine_session_start
program=$wine_session_dir/program
mkdir -p "$program"
cp "$build/app/Pirolan.exe" "$program/"
printf 'http://www.example.com/\r\nhttp://m\374nchen.de/\r\nhttps://www.debian.org/\r\n' \
  >"$program/webseiten.txt"

wine_start_program "$program"
wine_wait_window "Pirolan 1.0"
main=$(wine_windows "Pirolan 1.0" | head -n1)
sleep 1
import -window root "$out/main-window.png"

# The context menu over the list's second row, selected first.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 60)) $((Y + 95)) click 1
xdotool mousemove $((X + 60)) $((Y + 110)) click 3
sleep 0.5
xdotool mousemove_relative 20 8  # onto the first item: its selected look
sleep 0.5
import -window root "$out/context-menu.png"
xdotool key Escape
sleep 0.5

xdotool mousemove $((X + 50)) $((Y + 222)) click 1
wine_wait_window "Webseite hinzufügen"
sleep 1
import -window root "$out/input-dialog.png"
echo "screenshots in $out"
