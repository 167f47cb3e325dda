#include "input_query.h"

#include "message.h"
#include "resource.h"

namespace pirolan::win32 {
namespace {

struct Query {
  const std::wstring& caption;
  const std::wstring& prompt;
  std::wstring& value;
};

std::wstring ItemText(HWND dialog, int id) {
  const HWND item = ::GetDlgItem(dialog, id);
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(item)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  return text;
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
      if (id != IDOK && id != IDCANCEL) return FALSE;
      if (id == IDOK) {
        FromParam<Query*>(::GetWindowLongPtrW(dialog, DWLP_USER))->value =
            ItemText(dialog, IDC_VALUE);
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
