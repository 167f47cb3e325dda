#pragma once

// The mark at the end of a row whose site will not show in a frame: a circle
// with a stroke through it, sized by the row's height, so it scales with the
// font at every dots per inch.

#include <windows.h>

namespace pirolan::win32 {

// The room the mark takes at the end of a row this high.
int MarkRoom(int row_height);

// Draws the mark at the end of row, in colour.
void DrawMark(HDC dc, const RECT& row, COLORREF colour);

}  // namespace pirolan::win32
