#include "input_query.h"

#include <array>
#include <string_view>

#include "handles.h"
#include "layout.h"
#include "message.h"
#include "one_line.h"
#include "resource.h"
#include "scaling.h"

namespace pirolan::win32 {
namespace {

constexpr std::array<Placement, 4> kLayout = {{
    {IDC_PROMPT, {RECT_PROMPT}},
    {IDC_VALUE, {RECT_VALUE}},
    {IDOK, {RECT_IDOK}},
    {IDCANCEL, {RECT_IDCANCEL}},
}};
constexpr SIZE kClient{CLIENT_INPUTQUERY};
constexpr int kFontPixels = 11;  // the template's 8 points at 96 dpi

struct Query {
  const std::wstring& caption;
  const std::wstring& prompt;
  std::wstring& value;
  std::size_t max_length;
  FontHandle font;
};

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The edit control cuts pasted text at its first LF only, so a lone CR gets
// in; this keeps the field one line. The caret stands behind what was inserted.
void KeepOneLine(HWND edit) {
  const std::wstring text = WindowText(edit);
  DWORD caret = 0;
  ::SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  const ExtraLines cut = FindExtraLines(std::wstring_view(text), caret);
  if (cut.None()) return;
  // Its own EN_CHANGE then finds nothing more to cut.
  ::SendMessageW(edit, EM_SETSEL, cut.from, static_cast<LPARAM>(cut.to));
  ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
}

// The template's font face at dpi, sizes and positions from the layout; at
// is the dialog's new top-left corner, if it moves.
void ApplyDpi(HWND dialog, Query& query, UINT dpi, const POINT* at) {
  LOGFONTW face{};
  ::GetObjectW(FromParam<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof face, &face);
  FontHandle font = MakeFont(face.lfFaceName, kFontPixels, false, false, DEFAULT_CHARSET, dpi);
  for (const Placement& placed : kLayout) {
    ::SendDlgItemMessageW(dialog, placed.id, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()),
                          FALSE);
  }
  query.font = std::move(font);
  SizeClient(dialog, kClient, dpi, at);
  PlaceControls(dialog, kLayout, dpi);
  ::InvalidateRect(dialog, nullptr, TRUE);
}

// In the middle of the work area of the owner's monitor, as the template's
// DS_CENTER asks; the dialog manager centred it at the template's size.
void Centre(HWND dialog) {
  const HWND owner = ::GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(
      ::MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  RECT frame{};
  ::GetWindowRect(dialog, &frame);
  ::SetWindowPos(dialog, nullptr, (area.left + area.right - (frame.right - frame.left)) / 2,
                 (area.top + area.bottom - (frame.bottom - frame.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK QueryProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      auto& query = *FromParam<Query*>(lparam);
      TakeOverDpiScaling(dialog);
      ApplyDpi(dialog, query, WindowDpi(dialog), nullptr);
      Centre(dialog);
      ::SetWindowTextW(dialog, query.caption.c_str());
      ::SetDlgItemTextW(dialog, IDC_PROMPT, query.prompt.c_str());
      ::SendDlgItemMessageW(dialog, IDC_VALUE, EM_LIMITTEXT, query.max_length, 0);
      ::SetDlgItemTextW(dialog, IDC_VALUE, query.value.c_str());
      return TRUE;  // the focus goes to the edit field, its text selected
    }
    case WM_DPICHANGED: {
      const auto& suggested = *FromParam<const RECT*>(lparam);
      const POINT at{suggested.left, suggested.top};
      ApplyDpi(dialog, *FromParam<Query*>(::GetWindowLongPtrW(dialog, DWLP_USER)), LOWORD(wparam),
               &at);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
      if (id == IDC_VALUE && HIWORD(wparam) == EN_CHANGE) {
        KeepOneLine(::GetDlgItem(dialog, IDC_VALUE));
        return TRUE;
      }
      if (id != IDOK && id != IDCANCEL) return FALSE;
      if (id == IDOK) {
        FromParam<Query*>(::GetWindowLongPtrW(dialog, DWLP_USER))->value =
            WindowText(::GetDlgItem(dialog, IDC_VALUE));
      }
      ::EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

bool RunInputQuery(HINSTANCE instance, HWND owner, const std::wstring& caption,
                   const std::wstring& prompt, std::wstring& value, std::size_t max_length) {
  // The font outlives the dialog, whose controls draw with it to the end.
  Query query{caption, prompt, value, max_length, {}};
  return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_INPUTQUERY), owner, QueryProc,
                           reinterpret_cast<LPARAM>(&query)) == IDOK;
}

}  // namespace pirolan::win32
