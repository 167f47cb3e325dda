// Looks at the running program's main window from another process, the way
// a screen reader or a test tool does, and prints what it finds (UTF-8):
//   window_probe.exe rows      each row's text of ListBox1, one a line
//   window_probe.exe selected  the selected row, -1 for none
//   window_probe.exe rects     "ID LEFT TOP WIDTH HEIGHT" for every control, in
//                              client pixels
//   window_probe.exe client main|input  "WIDTH HEIGHT LEFT TOP": the main
//                              window's or the input dialog's client area, its
//                              corner in screen pixels
//   window_probe.exe rowheight the height of the list's rows, -1 without rows
//   window_probe.exe field     the text in the input dialog's field
//   window_probe.exe clipboard the clipboard's Unicode text, as another
//                              program pastes it
//   window_probe.exe box       the open message box: its title on the first
//                              line, then its text
//   window_probe.exe panel N   the text of the status bar's panel N
// A list view's row text is asked for with LVM_GETITEMTEXT; its LVITEM and
// text buffer (or LVM_GETITEMRECT's RECT) must live in the program's own
// memory, so they are put there.
// Texts come with WM_GETTEXT, which the system carries between processes.
// Exit code 1 when there is no such window.

#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "pirolan/wide.h"
#include "resource.h"

namespace {

using pirolan::win32::Utf8;

constexpr int kTextMax = 1024;

void Print(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); }

struct Search {
  int id;
  HWND found;
};

BOOL CALLBACK Holds(HWND hwnd, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  if (::GetDlgItem(hwnd, search.id) == nullptr || !::IsWindowVisible(hwnd)) return TRUE;
  search.found = hwnd;
  return FALSE;
}

// The program's window that holds a control with this id.
HWND FindWith(int control_id) {
  Search search{control_id, nullptr};
  ::EnumWindows(Holds, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Memory in another process, freed with it.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, std::size_t bytes)
      : process_(process),
        at_(::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  ~RemoteMemory() {
    if (at_ != nullptr) ::VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  [[nodiscard]] void* at(std::size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
  explicit operator bool() const { return at_ != nullptr; }

 private:
  HANDLE process_;
  void* at_;
};

// Runs ask(process) with the list's process open for reading and writing its memory.
template <typename Ask>
int WithProcess(HWND list, Ask ask) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(list, &pid);
  const HANDLE process =
      ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return 1;
  const int code = ask(process);
  ::CloseHandle(process);
  return code;
}

int Rows(HWND list) {
  return WithProcess(list, [&](HANDLE process) {
    const RemoteMemory remote(process, sizeof(LVITEMW) + kTextMax * sizeof(wchar_t));
    if (!remote) return 1;
    const auto rows = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
      LVITEMW item{};
      item.iSubItem = 0;
      item.cchTextMax = kTextMax;
      item.pszText = static_cast<wchar_t*>(remote.at(sizeof item));
      std::wstring text(kTextMax, L'\0');
      ::WriteProcessMemory(process, remote.at(), &item, sizeof item, nullptr);
      const auto length = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                         reinterpret_cast<LPARAM>(remote.at()));
      ::ReadProcessMemory(process, remote.at(sizeof item), text.data(),
                          text.size() * sizeof(wchar_t), nullptr);
      text.resize(static_cast<std::size_t>(length));
      Print(Utf8(text) + "\n");
    }
    return 0;
  });
}

int RowHeight(HWND list) {
  return WithProcess(list, [&](HANDLE process) {
    const RemoteMemory remote(process, sizeof(RECT));
    if (!remote) return 1;
    RECT row{};
    row.left = LVIR_BOUNDS;
    ::WriteProcessMemory(process, remote.at(), &row, sizeof row, nullptr);
    const bool got =
        ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(remote.at())) != 0;
    ::ReadProcessMemory(process, remote.at(), &row, sizeof row, nullptr);
    Print(std::to_string(got ? row.bottom - row.top : -1) + "\n");
    return 0;
  });
}

void Rects(HWND main) {
  for (HWND child = ::GetWindow(main, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&r), 2);
    Print(std::to_string(::GetDlgCtrlID(child)) + " " + std::to_string(r.left) + " " +
          std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
          std::to_string(r.bottom - r.top) + "\n");
  }
}

std::wstring Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// A message box: a dialog that is neither the main window nor the input dialog.
BOOL CALLBACK IsBox(HWND hwnd, LPARAM param) {
  wchar_t kind[16] = {};
  ::GetClassNameW(hwnd, kind, 16);
  if (std::wstring_view(kind) != L"#32770" || !::IsWindowVisible(hwnd) ||
      ::GetDlgItem(hwnd, IDC_LISTBOX1) != nullptr || ::GetDlgItem(hwnd, IDC_VALUE) != nullptr) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

// The box's title, then the text of its labels (not its icon), as a user reads them.
int Box() {
  HWND box = nullptr;
  ::EnumWindows(IsBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return 1;
  Print(Utf8(Text(box)) + "\n");
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[16] = {};
    ::GetClassNameW(child, kind, 16);
    const bool label = std::wstring_view(kind) == L"Static" &&
                       (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON;
    if (const std::wstring text = label ? Text(child) : L""; !text.empty()) {
      Print(Utf8(text) + "\n");
    }
  }
  return 0;
}

int Client(HWND window) {
  if (window == nullptr) return 1;
  RECT client{};
  ::GetClientRect(window, &client);
  POINT corner{0, 0};
  ::ClientToScreen(window, &corner);
  Print(std::to_string(client.right) + " " + std::to_string(client.bottom) + " " +
        std::to_string(corner.x) + " " + std::to_string(corner.y) + "\n");
  return 0;
}

int Panel(HWND bar, WPARAM panel) {
  return WithProcess(bar, [&](HANDLE process) {
    const auto length = LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, panel, 0));
    const std::size_t bytes = (length + 1u) * sizeof(wchar_t);
    const RemoteMemory remote(process, bytes);
    if (!remote) return 1;
    ::SendMessageW(bar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(remote.at()));
    std::wstring text(length + 1u, L'\0');
    ::ReadProcessMemory(process, remote.at(), text.data(), bytes, nullptr);
    text.resize(length);
    Print(Utf8(text) + "\n");
    return 0;
  });
}

int Field(HWND dialog) {
  if (dialog == nullptr) return 1;
  Print(Utf8(Text(::GetDlgItem(dialog, IDC_VALUE))) + "\n");
  return 0;
}

int Clipboard() {
  if (!::OpenClipboard(nullptr)) return 1;
  int code = 1;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data)); text != nullptr) {
      Print(Utf8(text) + "\n");
      ::GlobalUnlock(data);
      code = 0;
    }
  }
  ::CloseClipboard();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "client" && argc > 2) {
    return Client(FindWith(std::string_view(argv[2]) == "input" ? IDC_VALUE : IDC_LISTBOX1));
  }
  if (what == "field") return Field(FindWith(IDC_VALUE));
  if (what == "clipboard") return Clipboard();
  if (what == "box") return Box();
  const HWND main = FindWith(IDC_LISTBOX1);
  if (main == nullptr) return 1;
  const HWND list = ::GetDlgItem(main, IDC_LISTBOX1);
  if (what == "rows") return Rows(list);
  if (what == "selected") {
    Print(std::to_string(
              ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) +
          "\n");
    return 0;
  }
  if (what == "rects") {
    Rects(main);
    return 0;
  }
  if (what == "rowheight") return RowHeight(list);
  if (what == "panel" && argc > 2) {
    return Panel(::GetDlgItem(main, IDC_STATUSBAR1), std::stoul(argv[2]));
  }
  std::fputs(
      "usage: window_probe.exe rows|selected|rects|rowheight|field|clipboard|box|client main|input"
      "|panel N\n",
      stderr);
  return 2;
}
