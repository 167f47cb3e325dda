#!/usr/bin/env bash
# Runs the Win32 front end's tests under Wine on a private X display: every
# test at 96 dpi, and at each other dots per inch the layout must scale to
# (the prefix's LogPixels; the tests check that they got it) those whose
# outcome the dots per inch can change.
#   tests/win32/run-tests.sh BUILD_DIR [gtest arguments...]   (BUILD_DIR: build/win64)
# With gtest arguments, those run at every dpi.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
# Behaviour that no pixel measure enters: the same at every dpi. A test not
# named here runs at every dpi.
same_at_every_dpi=(
  WindowTest.TabGoesFromTheListThroughTheThreeButtons
  WindowTest.FirstStartShowsOneErrorBoxBeforeTheWindowThenAnEmptyList
  WindowTest.RowsCanBeReadFromAnotherProcess
  WindowTest.TypingSelectsTheNextRowStartingWithIt
  WindowTest.ClickingARowSelectsItForTheForm
  WindowTest.PasteKeepsTheFirstLine
  WindowTest.CreateWritesThePageSetsTheStartPageAndConfirms
  WindowTest.CreateWithAnEmptyListDoesNothing
  WindowTest.CreateWithoutTheBrowserKeyReportsItAndCancelsTheCapture
  WindowTest.EnterAndEscapeDoNothingAndClosingEndsTheLoop
  WindowTest.AltUpAndAltDownMoveTheSelectedEntryOnePlace
  WindowTest.EditingNeedsARow
  WindowTest.TheDeleteKeyRunsTheDeleteCommand
  WindowTest.AFailedSaveKeepsTheMoveOrEditOnScreenAndReportsIt
  WindowTest.AMillionEntriesOpenScrollAndSelect
  WindowTest.AMillionEntriesMoveAndEditWithoutAStall
  WindowTest.CreateNamesEdgeAndChromeForTheUserToSet
  WindowTest.TypingFindsAnAddressByItsName
  WindowTest.EditingALongEntryKeepsAllOfIt
  '*TwinTest.*'
  '*EditTest.*'
  'Pictures.*'
  'Resources.*'
)
. "$here/wine-session.sh"
wine_session_start
for dpi in ${PIROLAN_DPIS:-96 120 144 192 240}; do
  echo "== at $dpi dpi"
  wine_set_dpi "$dpi"
  args=("$@")
  if [ $# -eq 0 ] && [ "$dpi" != 96 ]; then
    args=("--gtest_filter=-$(IFS=:; echo "${same_at_every_dpi[*]}")")
  fi
  PIROLAN_DPI=$dpi "$WINE" "$build/tests/win32_tests.exe" "${args[@]}"
done
