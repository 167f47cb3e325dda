#include "row_mark.h"

#include <algorithm>

#include "handles.h"

namespace pirolan::win32 {
namespace {

// The mark is as tall as two thirds of the row, with a third of that as
// margin on either side.
int Side(int row_height) { return std::max(5, row_height * 2 / 3); }
int Margin(int row_height) { return std::max(1, Side(row_height) / 3); }

}  // namespace

int MarkRoom(int row_height) { return Side(row_height) + 2 * Margin(row_height); }

void DrawMark(HDC dc, const RECT& row, COLORREF colour) {
  const int height = row.bottom - row.top;
  const int side = Side(height);
  const int left = row.right - Margin(height) - side;
  const int top = row.top + (height - side) / 2;
  const PenHandle pen(::CreatePen(PS_SOLID, std::max(1, side / 8), colour));
  const Selected with_pen(dc, pen.get());
  const Selected hollow(dc, ::GetStockObject(NULL_BRUSH));
  ::Ellipse(dc, left, top, left + side, top + side);
  // From the upper left to the lower right, where the diameter meets the circle.
  const int inset = side * 3 / 20;
  ::MoveToEx(dc, left + inset, top + inset, nullptr);
  ::LineTo(dc, left + side - inset, top + side - inset);
}

}  // namespace pirolan::win32
