#pragma once

#include <QIcon>

namespace pirolan::qt {

// The mark at the end of a row whose site will not show in a frame: a circle
// with a stroke through it, drawn at whatever size and pixel ratio it is
// asked for, in the row's text colour (the selected text's on a selected
// row).
QIcon RefusedMark();

}  // namespace pirolan::qt
