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
