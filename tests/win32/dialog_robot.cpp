/*
 * Answers the thread's menus and dialogs from queued replies and records what it saw. The
 * constructor starts a thread timer whose Tick reaches the single robot through g_robot. Look
 * classifies each visible window by class: menus, input dialogs (those with IDC_VALUE) and other
 * dialogs treated as message boxes. Each Answer method fills a Seen record and then replies,
 * taking the next queued answer or counting the window as unexpected.
 */
#include "dialog_robot.h"

#include <commctrl.h>
#include <vector>

#include "clipboard.h"
#include "handles.h"
#include "resource.h"

namespace pirolan::test {
namespace {

// Only one robot works at a time: a second constructor overwrites this, and either destructor
// clears it.
DialogRobot* g_robot = nullptr;
constexpr UINT kTickMs = 20;

BOOL CALLBACK Collect(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> found;
  ::EnumThreadWindows(::GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The main window is the one with the list box, shown or not.
HWND MainWindow() {
  for (HWND hwnd : ThreadWindows()) {
    if (::GetDlgItem(hwnd, IDC_LISTBOX1) != nullptr) return hwnd;
  }
  return nullptr;
}

// Only direct children are listed, in z-order.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
  }
  return found;
}

}  // namespace

void PostKey(HWND target, int key) {
  const auto code = static_cast<WPARAM>(key);
  ::PostMessageW(target, WM_KEYDOWN, code, 1);
  ::PostMessageW(target, WM_KEYUP, code, static_cast<LPARAM>(0xC0000001u));  // was down, goes up
}

std::wstring WindowText(HWND hwnd) {
  // The extra character makes room for the terminator; the string is then cut to the characters
  // copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT ClientRectOf(HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int ListSelection(HWND list) {
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

DialogRobot::DialogRobot() {
  g_robot = this;
  // A thread timer with no window fires only while this thread dispatches messages, which modal
  // loops keep doing.
  timer_ = ::SetTimer(nullptr, 0, kTickMs, Tick);
}

DialogRobot::~DialogRobot() {
  ::KillTimer(nullptr, timer_);
  g_robot = nullptr;
}

void CALLBACK DialogRobot::Tick(HWND, UINT, UINT_PTR, DWORD) {
  // The callback gets no robot pointer, so it goes through g_robot.
  if (g_robot != nullptr) g_robot->Look();
}

void DialogRobot::Look() {
  if (busy_) return;  // answering runs modal loops of its own
  busy_ = true;
  bool menu_open = false;
  const HWND main = MainWindow();
  for (HWND hwnd : ThreadWindows()) {
    if (hwnd == main || !::IsWindowVisible(hwnd)) continue;
    const std::wstring kind = ClassOf(hwnd);
    if (kind == L"#32768") {
      menu_open = true;
      // answered_menu_ keeps a menu whose keys are still queued from being answered twice.
      if (hwnd != answered_menu_) AnswerMenu(hwnd);
    } else if (kind == L"#32770") {
      // The input dialog is told apart from a message box by its IDC_VALUE field.
      if (::GetDlgItem(hwnd, IDC_VALUE) != nullptr) {
        AnswerInput(hwnd);
      } else {
        AnswerBox(hwnd);
      }
    }
  }
  // Cleared once no menu is visible, so a later menu that reuses the handle is answered.
  if (!menu_open) answered_menu_ = nullptr;
  busy_ = false;
}

void DialogRobot::AnswerBox(HWND box) {
  SeenBox seen;
  seen.caption = WindowText(box);
  const HWND main = MainWindow();
  seen.owner_visible = main != nullptr && ::IsWindowVisible(main);
  seen.capture_free = ::GetCapture() == nullptr;
  const HICON stop = ::LoadIconW(nullptr, IDI_ERROR);
  for (HWND child : Children(box)) {
    if (ClassOf(child) != L"Static" || !::IsWindowVisible(child)) continue;
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
      seen.any_icon = seen.any_icon || icon != nullptr;
      // stop_icon is set only when the control holds this very shared icon handle.
      seen.stop_icon = seen.stop_icon || icon == stop;
    } else if (const std::wstring text = WindowText(child); !text.empty()) {
      // The last nonempty label is kept.
      seen.text = text;
    }
  }
  boxes.push_back(seen);
  ::SendMessageW(box, WM_COMMAND, IDOK, 0);
}

void DialogRobot::AnswerInput(HWND dialog) {
  SeenInput seen;
  seen.caption = WindowText(dialog);
  const HWND prompt = ::GetDlgItem(dialog, IDC_PROMPT);
  const HWND edit = ::GetDlgItem(dialog, IDC_VALUE);
  seen.prompt = WindowText(prompt);
  {
    // How the prompt breaks into lines at its control's width.
    RECT box{};
    ::GetClientRect(prompt, &box);
    RECT need = box;
    const win32::WindowDC dc(prompt);
    const win32::Selected font(dc.get(),
                               reinterpret_cast<HGDIOBJ>(::SendMessageW(prompt, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    ::DrawTextW(dc.get(), seen.prompt.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The line count divides the calculated height by the line height: 48 pixels at 16 per line
    // gives 3.
    seen.prompt_lines = static_cast<int>((need.bottom - need.top) / metrics.tmHeight);
    // DT_CALCRECT extends need from the control's size; the prompt fits when it grows past neither
    // edge.
    seen.prompt_fits = need.bottom <= box.bottom && need.right <= box.right;
  }
  seen.initial_text = WindowText(edit);
  seen.limit = static_cast<int>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  const LRESULT def = ::SendMessageW(dialog, DM_GETDEFID, 0, 0);
  // DM_GETDEFID puts DC_HASDEFID in the high word only when a default button exists.
  seen.ok_is_default = HIWORD(def) == DC_HASDEFID && LOWORD(def) == IDOK;
  seen.ok_text = WindowText(::GetDlgItem(dialog, IDOK));
  seen.cancel_text = WindowText(::GetDlgItem(dialog, IDCANCEL));
  RECT client{};
  ::GetClientRect(dialog, &client);
  seen.client = {client.right, client.bottom};
  // Controls that share an id keep only the last one's rectangle.
  for (HWND child : Children(dialog)) seen.rects[::GetDlgCtrlID(child)] = ClientRectOf(child);
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
  seen.font_height = font.lfHeight;
  inputs.push_back(seen);

  // With nothing queued, the default Reply has no typed text, so Cancel is pressed.
  Reply answer;
  if (answers_.empty()) {
    ++unexpected;
  } else {
    answer = answers_.front();
    answers_.pop_front();
  }
  if (answer.typed) {
    ::SetWindowTextW(edit, answer.typed->c_str());
    // The caret behind the text, as after typing it.
    ::SendMessageW(edit, EM_SETSEL, answer.typed->size(),
                   static_cast<LPARAM>(answer.typed->size()));
  }
  if (answer.pasted) {
    // inputs.back() is written because seen was already copied into the vector.
    inputs.back().on_clipboard = win32::PutOnClipboard(dialog, *answer.pasted);
    ::SendMessageW(edit, WM_CHAR, 0x16, 1);  // Ctrl+V, as TranslateMessage makes it
  }
  // Read before the click, while the dialog still exists.
  inputs.back().final_text = WindowText(edit);
  ::SendMessageW(::GetDlgItem(dialog, answer.typed ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
}

void DialogRobot::AnswerMenu(HWND menu_window) {
  // A menu window without a menu is left alone and not recorded.
  const auto menu = reinterpret_cast<HMENU>(::SendMessageW(menu_window, MN_GETHMENU, 0, 0));
  if (menu == nullptr) return;
  SeenMenu seen;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    seen.commands.push_back(::GetMenuItemID(menu, i));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    // owner_drawn stays true only if every item is owner-drawn, and also for an empty menu.
    seen.owner_drawn = seen.owner_drawn && (info.fType & MFT_OWNERDRAW) != 0;
  }
  if (const HWND main = MainWindow(); main != nullptr) {
    seen.list_selection = ListSelection(::GetDlgItem(main, IDC_LISTBOX1));
  }
  ::GetWindowRect(menu_window, &seen.rect);
  menus.push_back(seen);
  // Set before the keys are posted, so Look's later ticks skip this menu while they wait in the
  // queue.
  answered_menu_ = menu_window;

  std::optional<int> pick;
  if (picks_.empty()) {
    ++unexpected;
  } else {
    pick = picks_.front();
    picks_.pop_front();
  }
  // The menu's own loop reads the keys, as it would from the keyboard.
  if (!pick) {
    PostKey(menu_window, VK_ESCAPE);
    return;
  }
  // The loop posts pick + 1 Down presses: for pick 2, three presses, then Return.
  for (int i = 0; i <= *pick; ++i) PostKey(menu_window, VK_DOWN);
  PostKey(menu_window, VK_RETURN);
}

}  // namespace pirolan::test
