#include "input_query.h"

#include <string_view>

#include "message.h"
#include "one_line.h"
#include "resource.h"

namespace pirolan::win32 {
namespace {

struct Query {
  const std::wstring& caption;
  const std::wstring& prompt;
  std::wstring& value;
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

INT_PTR CALLBACK QueryProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const auto& query = *FromParam<const Query*>(lparam);
      ::SetWindowTextW(dialog, query.caption.c_str());
      ::SetDlgItemTextW(dialog, IDC_PROMPT, query.prompt.c_str());
      ::SetDlgItemTextW(dialog, IDC_VALUE, query.value.c_str());
      ::SendDlgItemMessageW(dialog, IDC_VALUE, EM_LIMITTEXT, kInputMaxLength, 0);
      return TRUE;  // the focus goes to the edit field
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
                   const std::wstring& prompt, std::wstring& value) {
  Query query{caption, prompt, value};
  return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_INPUTQUERY), owner, QueryProc,
                           reinterpret_cast<LPARAM>(&query)) == IDOK;
}

}  // namespace pirolan::win32
