#pragma once

// The layout is in pixels at 96 dpi; these scale it for the window's monitor.

#include <windows.h>

#include <span>

#include "handles.h"

namespace pirolan::win32 {

inline constexpr UINT kLayoutDpi = 96;

// The window's dots per inch (the system's on systems without per-monitor DPI).
UINT WindowDpi(HWND hwnd);

inline int Scale(int pixels, UINT dpi) {
  return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

// A rectangle of a layout (layout.h): left, top, width, height.
struct PixelRect {
  int left, top, width, height;
};
struct Placement {
  int id;  // the control's id
  PixelRect rect;
};

// A layout's rectangle at dpi: each edge scaled, so controls that touch at
// 96 dpi touch at every dpi and no size is more than a pixel off.
RECT ScaleRect(const PixelRect& rect, UINT dpi);

// Moves every control of the layout to its rectangle at dpi.
void PlaceControls(HWND dialog, std::span<const Placement> layout, UINT dpi);

// Sizes the window so that its client area is client (96 dpi pixels) scaled
// to dpi; moves its top-left corner to at, if given.
void SizeClient(HWND window, SIZE client, UINT dpi, const POINT* at = nullptr);

// Keeps the dialog manager from scaling the dialog and its controls on a DPI
// change (systems that do it): the window does it itself, from its layout.
void TakeOverDpiScaling(HWND dialog);

// The window rectangle around a client area of the given size at dpi.
RECT WindowRectFor(SIZE client, DWORD style, DWORD ex_style, UINT dpi);

// A font pixels high at 96 dpi (the cell's character height), scaled to dpi.
FontHandle MakeFont(const wchar_t* face, int pixels, bool bold, bool italic, BYTE charset,
                    UINT dpi);

// A font's cell height (what a list box row needs).
int FontHeight(HFONT font);

}  // namespace pirolan::win32
