#!/usr/bin/env bash
# Screenshots of the Windows program under Wine: the main window, its context
# menu open, and the add command's input dialog, at the given dots per inch
# (the prefix's LogPixels), each as <name>-<dpi>.png.
#   tests/win32/screenshots.sh BUILD_DIR [OUT_DIR [DPI...]]   (BUILD_DIR: build/win64;
#   DPI: 96 120 if not given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
shift $(($# < 2 ? $# : 2))
dpis=${*:-96 120}
mkdir -p "$out"
. "$here/wine-session.sh"

wine_session_start
program=$wine_session_dir/program
mkdir -p "$program"
cp "$build/app/Pirolan.exe" "$program/"

for dpi in $dpis; do
  printf 'http://www.example.com/\r\nhttp://m\374nchen.de/\r\nhttps://www.debian.org/\r\n' \
    >"$program/webseiten.txt"
  wine_set_dpi "$dpi"
  scale() { echo $(($1 * dpi / 96)); }
  wine_start_program "$program"
  wine_wait_window "Pirolan 1.0"
  main=$(wine_windows "Pirolan 1.0" | head -n1)
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$main")"
  crop=${WIDTH}x${HEIGHT}+${X}+${Y}
  import -window root -crop "$crop" "$out/main-window-$dpi.png"

  # The context menu over the list's third row, the second selected first;
  # the client area starts below the caption, about 22 pixels at 96 dpi.
  top=$((Y + $(scale 22)))
  xdotool mousemove $((X + $(scale 60))) $((top + $(scale 67))) click 1
  xdotool mousemove $((X + $(scale 60))) $((top + $(scale 80))) click 3
  sleep 0.5
  xdotool mousemove_relative "$(scale 20)" "$(scale 8)"  # onto the first item: its selected look
  sleep 0.5
  # The window and the menu beside it, as far as the screen (1024 x 768) goes.
  wide=$((WIDTH + $(scale 60) < 1024 - X ? WIDTH + $(scale 60) : 1024 - X))
  high=$((HEIGHT + $(scale 40) < 768 - Y ? HEIGHT + $(scale 40) : 768 - Y))
  import -window root -crop "${wide}x${high}+$X+$Y" "$out/context-menu-$dpi.png"
  xdotool key Escape
  sleep 0.5

  xdotool mousemove $((X + $(scale 50))) $((top + $(scale 195))) click 1
  wine_wait_window "Webseite hinzufügen"
  sleep 1
  dialog=$(wine_windows "Webseite hinzufügen" | head -n1)
  import -window "$dialog" "$out/input-dialog-$dpi.png"
  wine_stop_program
done
echo "screenshots in $out"
