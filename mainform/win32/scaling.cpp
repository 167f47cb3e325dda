#include "scaling.h"

namespace pirolan::win32 {
namespace {

// A function that older systems lack, looked up at run time so the program
// still starts there.
template <typename Fn>
Fn User32Function(const char* name) {
  const FARPROC proc = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

UINT WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto get_dpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (get_dpi != nullptr) {
    if (const UINT dpi = get_dpi(hwnd); dpi != 0) return dpi;
  }
  const WindowDC dc;
  return static_cast<UINT>(::GetDeviceCaps(dc.get(), LOGPIXELSY));
}

void TakeOverDpiScaling(HWND dialog) {
  using DialogFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
  using ControlFn =
      BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
  static const auto dialog_behavior = User32Function<DialogFn>("SetDialogDpiChangeBehavior");
  static const auto control_behavior =
      User32Function<ControlFn>("SetDialogControlDpiChangeBehavior");
  if (dialog_behavior != nullptr) dialog_behavior(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
  if (control_behavior == nullptr) return;
  const auto none = static_cast<DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS>(DCDC_DISABLE_FONT_UPDATE |
                                                                     DCDC_DISABLE_RELAYOUT);
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    control_behavior(child, none, none);
  }
}

RECT WindowRectFor(SIZE client, DWORD style, DWORD ex_style, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, client.cx, client.cy};
  if (adjust_for_dpi != nullptr) {
    adjust_for_dpi(&rect, style, FALSE, ex_style, dpi);
  } else {
    ::AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return rect;
}

RECT ScaleRect(const PixelRect& rect, UINT dpi) {
  return {Scale(rect.left, dpi), Scale(rect.top, dpi), Scale(rect.left + rect.width, dpi),
          Scale(rect.top + rect.height, dpi)};
}

void PlaceControls(HWND dialog, std::span<const Placement> layout, UINT dpi) {
  for (const Placement& placed : layout) {
    const RECT r = ScaleRect(placed.rect, dpi);
    ::SetWindowPos(::GetDlgItem(dialog, placed.id), nullptr, r.left, r.top, r.right - r.left,
                   r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void SizeClient(HWND window, SIZE client, UINT dpi, const POINT* at) {
  const SIZE want{Scale(client.cx, dpi), Scale(client.cy, dpi)};
  const RECT frame = WindowRectFor(want, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)),
                                   static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  const UINT move = at != nullptr ? 0u : SWP_NOMOVE;
  ::SetWindowPos(window, nullptr, at != nullptr ? at->x : 0, at != nullptr ? at->y : 0,
                 frame.right - frame.left, frame.bottom - frame.top,
                 move | SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame may keep its old thickness a while: what the client still
  // misses goes on the window.
  RECT got{};
  ::GetClientRect(window, &got);
  if (got.right != want.cx || got.bottom != want.cy) {
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + want.cx - got.right,
                   frame.bottom - frame.top + want.cy - got.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

FontHandle MakeFont(const wchar_t* face, int pixels, bool bold, bool italic, BYTE charset,
                    UINT dpi) {
  return FontHandle(::CreateFontW(-Scale(pixels, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                                  italic ? TRUE : FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  face));
}

int FontHeight(HFONT font) {
  const WindowDC dc;
  const Selected selected(dc.get(), font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.get(), &metrics);
  return metrics.tmHeight;
}

}  // namespace pirolan::win32
