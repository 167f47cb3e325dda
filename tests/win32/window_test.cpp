// The real main window from its dialog resource, in a temporary program
// folder, driven by the messages a person's clicks and keys would send.

#include <windows.h>
#undef MessageBox

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "browser_sandbox.h"
#include "dialog_robot.h"
#include "handles.h"
#include "main_window.h"
#include "pictures.h"
#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/wide.h"
#include "platform.h"
#include "resource.h"
#include "scaling.h"
#include "testutil.h"

namespace pirolan::win32 {
namespace {

namespace fs = std::filesystem;
using test::DialogRobot;

// Form1's layout at 96 dpi, in client pixels, as the window's description
// gives it; at other dpi each number scales by dpi / 96.
struct Layout {
  int id;
  const char* name;
  int x, y, width, height;
};
constexpr Layout kLayout[] = {
    {IDC_IMAGE1, "Image1", 8, 8, 32, 32},       {IDC_LABEL1, "Label1", 48, 8, 121, 16},
    {IDC_LABEL2, "Label2", 48, 24, 132, 13},    {IDC_LISTBOX1, "ListBox1", 8, 48, 305, 129},
    {IDC_BITBTN1, "BitBtn1", 8, 184, 89, 22},   {IDC_BITBTN2, "BitBtn2", 104, 184, 89, 22},
    {IDC_BITBTN3, "BitBtn3", 224, 184, 89, 22}, {IDC_STATUSBAR1, "StatusBar1", 0, 212, 321, 19},
};
constexpr SIZE kClient{321, 231};
constexpr int kPanel0Width = 191;
constexpr int kPictureSize = 16;    // the button pictures
constexpr int kPictureSpacing = 4;  // between a button's picture and its caption
// The add command's input dialog at 96 dpi.
constexpr Layout kInputLayout[] = {
    {IDC_PROMPT, "Prompt", 12, 12, 246, 36},
    {IDC_VALUE, "Value", 12, 54, 246, 18},
    {IDOK, "OK", 57, 87, 75, 21},
    {IDCANCEL, "Abbrechen", 138, 87, 75, 21},
};
constexpr SIZE kInputClient{270, 120};
// The prompt of the add and the edit dialog.
constexpr const wchar_t* kPrompt =
    L"Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite erscheinen "
    L"soll";

int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); }

// A measure against the layout's at dpi: exact at 96 dpi, within a pixel of
// the exact product elsewhere. Returns how far off it is.
double ExpectScaled(int got, int pixels, UINT dpi, const std::string& what) {
  const double miss = std::abs(got - pixels * static_cast<double>(dpi) / 96.0);
  EXPECT_LE(miss, dpi == 96 ? 0.0 : 1.0)
      << what << " is " << got << " at " << dpi << " dpi, for " << pixels << " at 96 dpi";
  return miss;
}

// The same for a rectangle's left, top, width and height.
double ExpectRect(const RECT& got, const Layout& want, UINT dpi) {
  const std::string name = want.name;
  return std::max({ExpectScaled(got.left, want.x, dpi, name + " left"),
                   ExpectScaled(got.top, want.y, dpi, name + " top"),
                   ExpectScaled(got.right - got.left, want.width, dpi, name + " width"),
                   ExpectScaled(got.bottom - got.top, want.height, dpi, name + " height")});
}

SIZE IconSize(HICON icon) {
  ICONINFO parts{};
  if (icon == nullptr || !::GetIconInfo(icon, &parts)) return {};
  const BitmapHandle color(parts.hbmColor);
  const BitmapHandle mask(parts.hbmMask);
  BITMAP header{};
  ::GetObjectW(color ? color.get() : mask.get(), sizeof header, &header);
  return {header.bmWidth, color ? header.bmHeight : header.bmHeight / 2};
}

LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

int FontCellHeight(HWND hwnd) {
  const WindowDC dc(hwnd);
  const Selected font(dc.get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.get(), &metrics);
  return metrics.tmHeight;
}

// An icon drawn at size × size on white, as 0xRRGGBB pixels, row by row.
std::vector<std::uint32_t> OnWhite(HICON icon, int size) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const WindowDC screen;
  const BitmapHandle canvas(
      ::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const HDC dc = ::CreateCompatibleDC(screen.get());
  {
    const Selected selected(dc, canvas.get());
    const RECT all{0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
  }
  ::DeleteDC(dc);
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::ptrdiff_t>(size) * size);
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

// The colour a smooth reduction of a from × from picture to to × to gives at
// (x, y): every source pixel under the target pixel, weighted by the area it
// covers there.
std::array<double, 3> AreaMean(const std::vector<std::uint32_t>& picture, int from, int to, int x,
                               int y) {
  const double step = static_cast<double>(from) / to;
  const auto overlap = [&](int target, int source) {
    const double begin = target * step;
    return std::max(0.0, std::min(begin + step, source + 1.0) - std::max(begin, 1.0 * source));
  };
  std::array<double, 3> sum{};
  for (int sy = static_cast<int>(y * step); sy < from && sy < (y + 1) * step; ++sy) {
    for (int sx = static_cast<int>(x * step); sx < from && sx < (x + 1) * step; ++sx) {
      const double weight = overlap(x, sx) * overlap(y, sy);
      const std::uint32_t p = picture[static_cast<std::size_t>(sy * from + sx)];
      for (int c = 0; c < 3; ++c)
        sum[static_cast<std::size_t>(c)] += weight * (p >> (8 * c) & 0xFF);
    }
  }
  for (double& channel : sum) channel /= step * step;
  return sum;
}

// Counts the WM_CANCELMODE messages a window gets, in place of its procedure.
class CancelModeCounter {
 public:
  explicit CancelModeCounter(HWND hwnd) : hwnd_(hwnd) {
    count_ = 0;
    old_ = ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
  }
  CancelModeCounter(const CancelModeCounter&) = delete;
  CancelModeCounter& operator=(const CancelModeCounter&) = delete;
  ~CancelModeCounter() { ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, old_); }
  [[nodiscard]] int count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CANCELMODE) ++count_;
    return ::CallWindowProcW(reinterpret_cast<WNDPROC>(old_), hwnd, message, wparam, lparam);
  }
  HWND hwnd_;
  static inline LONG_PTR old_ = 0;
  static inline int count_ = 0;
};

using EventHandle = Owned<HANDLE, ::CloseHandle>;

EventHandle NewEvent() { return EventHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

// Real input, as from the mouse and the keyboard (SendInput).
void MouseInput(DWORD flags, POINT at = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  if ((flags & MOUSEEVENTF_MOVE) != 0) {
    // Absolute positions run from 0 to 65536 across the screen.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = (at.x * 65536 + width - 1) / width;
    input.mi.dy = (at.y * 65536 + height - 1) / height;
    flags |= MOUSEEVENTF_ABSOLUTE;
  }
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

// Keys pressed in order, then let go in the opposite order, or (in_order)
// in the same order.
void PressKeys(const std::vector<WORD>& keys, bool in_order = false) {
  std::vector<INPUT> downs;
  for (const WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The arrows and Delete are the extended twins of the keypad's keys.
    if (key == VK_UP || key == VK_DOWN || key == VK_DELETE)
      input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    downs.push_back(input);
  }
  std::vector<INPUT> inputs = downs;
  if (!in_order) std::reverse(downs.begin(), downs.end());
  for (INPUT up : downs) {
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(up);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Counts the times the thread went into menu mode without a menu on screen
// (as letting go of Alt alone does) and ends it, while it lives.
class BareMenuModes {
 public:
  BareMenuModes() : timer_(::SetTimer(nullptr, 0, 50, Tick)) { count_ = 0; }
  BareMenuModes(const BareMenuModes&) = delete;
  BareMenuModes& operator=(const BareMenuModes&) = delete;
  ~BareMenuModes() { ::KillTimer(nullptr, timer_); }
  [[nodiscard]] int count() const { return count_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0 &&
        (info.flags & GUI_POPUPMENUMODE) == 0) {
      ++count_;
      ::EndMenu();
    }
  }
  UINT_PTR timer_;
  static inline int count_ = 0;
};

// A person dragging with the mouse, from a thread of its own, while the
// test's thread runs the window's loop: the button goes down at from, the
// pointer moves to to, and stays there with the button down (held) until
// Release; then it moves a little and the button goes up (done).
class MouseDrag {
 public:
  MouseDrag(POINT from, POINT to) : thread_([this, from, to] { Run(from, to); }) {}
  MouseDrag(const MouseDrag&) = delete;
  MouseDrag& operator=(const MouseDrag&) = delete;
  ~MouseDrag() {
    Release();
    thread_.join();
  }
  [[nodiscard]] HANDLE held() const { return held_.get(); }
  [[nodiscard]] HANDLE done() const { return done_.get(); }
  void Release() const { ::SetEvent(release_.get()); }

 private:
  void Run(POINT from, POINT to) const {
    MouseInput(MOUSEEVENTF_MOVE, from);
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    // A pixel at a time while the list tells a drag from a click, then faster.
    POINT at = from;
    for (int moved = 0; at.x != to.x || at.y != to.y; ++moved) {
      const int step = moved < 12 ? 1 : 6;
      at.x += std::clamp(static_cast<int>(to.x - at.x), -step, step);
      at.y += std::clamp(static_cast<int>(to.y - at.y), -step, step);
      ::Sleep(2);
      MouseInput(MOUSEEVENTF_MOVE, at);
    }
    ::Sleep(100);
    ::SetEvent(held_.get());
    ::WaitForSingleObject(release_.get(), INFINITE);
    // A hand is never quite still: it moves on a little before letting go.
    MouseInput(MOUSEEVENTF_MOVE, {to.x, to.y + 2});
    ::Sleep(20);
    MouseInput(MOUSEEVENTF_MOVE, to);
    ::Sleep(20);
    MouseInput(MOUSEEVENTF_LEFTUP);
    ::SetEvent(done_.get());
  }

  EventHandle held_ = NewEvent();
  EventHandle release_ = NewEvent();
  EventHandle done_ = NewEvent();
  std::thread thread_;
};

class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
  }
  void TearDown() override { Close(); }

  std::string Dir() const { return dir_.path().string() + "\\"; }
  std::string ListFile() const { return Dir() + "webseiten.txt"; }
  std::string PageFile() const { return Dir() + "prl.htm"; }

  // The window over a list file with these bytes (none: no file), shown.
  // fetch: how the window asks the listed sites (none: it does not).
  void Open(const std::optional<std::string>& bytes, FrameChecker::Fetch fetch = {}) {
    if (bytes) test::WriteBytes(ListFile(), *bytes);
    window_.emplace(
        ::GetModuleHandleW(nullptr), [dir = Dir()] { return dir; }, std::move(fetch));
    window_->Show(SW_SHOWNORMAL);
    Pump();
  }
  void Close() {
    window_.reset();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // Runs the event loop until nothing is queued; true when WM_QUIT came.
  bool Pump() {
    bool quit = false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        continue;
      }
      if (window_ && window_->TranslateDialogMessage(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    return quit;
  }

  HWND Main() const { return window_->hwnd(); }
  HWND Item(int id) const { return ::GetDlgItem(Main(), id); }
  HWND List() const { return Item(IDC_LISTBOX1); }
  int Rows() const { return static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
  int Selection() const { return test::ListSelection(List()); }
  bool IsSelected(int row) const {
    return ::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
  }
  UINT Dpi() const { return WindowDpi(Main()); }
  std::wstring Panel(int index) const {
    const HWND bar = Item(IDC_STATUSBAR1);
    const auto length =
        LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0));
    std::wstring text(length + 1u, L'\0');
    ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
  }

  void Click(int id) {
    ::SendMessageW(Item(id), BM_CLICK, 0, 0);
    Pump();
  }
  RECT RowRect(int row) const {
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    ::SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // A character typed into the list, through the event loop as from the keyboard.
  void Type(wchar_t c) {
    ::PostMessageW(List(), WM_CHAR, c, 1);
    Pump();
  }
  void MouseOnList(UINT down, UINT up, WPARAM keys, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(List(), down, keys, where);
    ::SendMessageW(List(), up, 0, where);
    Pump();
  }
  void ClickRow(int row, WPARAM keys = 0) {
    const RECT r = RowRect(row);
    MouseOnList(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | keys,
                {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // A right click low in the list, below any row of these tests.
  void RightClickList() {
    RECT client{};
    ::GetClientRect(List(), &client);
    MouseOnList(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, {client.right / 2, client.bottom - 8});
  }
  // Runs the event loop until event is set (false after 10 s without it),
  // then until nothing is queued.
  bool PumpUntil(HANDLE event) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0) {
      Pump();
      if (std::chrono::steady_clock::now() > deadline) return false;
    }
    Pump();
    return true;
  }
  // Runs the event loop for a while.
  void PumpFor(std::chrono::milliseconds time) {
    const EventHandle never = NewEvent();
    const HANDLE waited = never.get();
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      ::MsgWaitForMultipleObjects(1, &waited, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
  }
  POINT OnScreen(POINT in_list) const {
    ::ClientToScreen(List(), &in_list);
    return in_list;
  }
  // The middle of a row, and the line between row gap - 1 and row gap, in
  // the list's client coordinates.
  POINT RowMiddle(int row) const {
    const RECT r = RowRect(row);
    return {(r.left + r.right) / 3, (r.top + r.bottom) / 2};
  }
  POINT Gap(int gap) const {
    const RECT first = RowRect(0);
    return {(first.left + first.right) / 3, first.top + gap * (first.bottom - first.top)};
  }
  // The one box a save into the read-only list file shows, whatever changed the list.
  void ExpectCreateErrorBox() const {
    ASSERT_EQ(robot_.boxes.size(), 1u);
    EXPECT_EQ(robot_.boxes[0].caption, L"Pirolan 1.0");
    EXPECT_EQ(robot_.boxes[0].text,
              Wide("Datei \"" + ListFile() + "\" kann nicht erstellt werden. " +
                   SystemErrorText(test::kAccessDenied) + "."));
    EXPECT_TRUE(robot_.boxes[0].stop_icon);
  }
  std::vector<std::wstring> RowTexts() const {
    std::vector<std::wstring> rows;
    for (int row = 0; row < Rows(); ++row) {
      wchar_t text[512] = {};
      LVITEMW item{};
      item.pszText = text;
      item.cchTextMax = 512;
      ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
      rows.emplace_back(text);
    }
    return rows;
  }
  // The lines of the list's client area, top down, that are the window text
  // colour all across their middle half: a drop line, never text.
  std::vector<int> DarkLines() const {
    ::UpdateWindow(List());
    RECT client{};
    ::GetClientRect(List(), &client);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const WindowDC dc(List());
    const BitmapHandle copy(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HDC memory = ::CreateCompatibleDC(dc.get());
    {
      const Selected selected(memory, copy.get());
      ::BitBlt(memory, 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
      ::GdiFlush();
    }
    ::DeleteDC(memory);
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
    const std::uint32_t dark = GetRValue(ink) << 16 | GetGValue(ink) << 8 | GetBValue(ink);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<int> lines;
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * width;
      if (std::all_of(line + width / 4, line + 3 * width / 4,
                      [dark](std::uint32_t p) { return (p & 0xFFFFFFu) == dark; })) {
        lines.push_back(y);
      }
    }
    return lines;
  }
  // Checks that one drop line shows, at the line between row gap - 1 and row gap.
  void ExpectDropLineAt(int gap) const {
    const std::vector<int> lines = DarkLines();
    ASSERT_GE(lines.size(), 2u) << "no drop line";
    const RECT first = RowRect(0);
    const int height = first.bottom - first.top;
    const int at = Gap(gap).y;
    EXPECT_EQ(lines.back() - lines.front() + 1, static_cast<int>(lines.size())) << "one line";
    EXPECT_GE(lines.front(), at - height / 3) << "at " << at;
    EXPECT_LE(lines.back(), at + height / 3) << "at " << at;
  }

  // How many pixels of the list's rectangle differ from the colour.
  int Ink(const RECT& r, COLORREF background) const {
    const WindowDC dc(List());
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += ::GetPixel(dc.get(), x, y) != background ? 1 : 0;
    }
    return n;
  }

  // Runs the window probe (built beside this test) in a process of its own,
  // while this thread goes on answering the window's messages as a program's
  // loop does; returns what it printed.
  std::string Probe(const std::wstring& command) {
    using Handle = Owned<HANDLE, ::CloseHandle>;
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path probe = fs::path(self).parent_path() / "window_probe.exe";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherited, 0)) return {};
    const Handle reading(read_end);
    Handle writing(write_end);
    ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = write_end;
    start.hStdError = write_end;
    std::wstring line = L"\"" + probe.wstring() + L"\" " + command;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &start, &started)) {
      ADD_FAILURE() << "cannot start " << probe;
      return {};
    }
    const Handle process(started.hProcess);
    const Handle thread(started.hThread);
    writing.reset();
    std::string out;
    const auto drain = [&] {
      char buffer[4096];
      DWORD ready = 0;
      DWORD got = 0;
      while (::PeekNamedPipe(read_end, nullptr, 0, nullptr, &ready, nullptr) && ready > 0 &&
             ::ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        out.append(buffer, got);
      }
    };
    while (::MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, 50, QS_ALLINPUT) !=
           WAIT_OBJECT_0) {
      Pump();
      drain();
    }
    drain();
    DWORD code = 0;
    ::GetExitCodeProcess(started.hProcess, &code);
    EXPECT_EQ(code, 0u) << "window_probe " << Utf8(command);
    return out;
  }

 public:
  void PressF2() {
    test::PostKey(List(), VK_F2);
    Pump();
  }
  // Two clicks on a row in quick succession, as the system reports them.
  void DoubleClickRow(int row) {
    const POINT at = RowMiddle(row);
    MouseOnList(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, at);
    MouseOnList(WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON, at);
  }

  // The two ways to each command.
  void AddByButton() { Click(IDC_BITBTN1); }
  void AddByMenu() {
    robot_.Pick(0);
    RightClickList();
  }
  void DeleteByButton() { Click(IDC_BITBTN2); }
  void DeleteByMenu() {
    robot_.Pick(1);
    RightClickList();
  }

 protected:
  // The largest distance, in pixels, of any control's edge or size from the
  // layout at dpi; each is checked.
  double ExpectLayout(UINT dpi) const {
    RECT client{};
    ::GetClientRect(Main(), &client);
    double worst = std::max(ExpectScaled(client.right, kClient.cx, dpi, "client width"),
                            ExpectScaled(client.bottom, kClient.cy, dpi, "client height"));
    for (const Layout& want : kLayout) {
      worst = std::max(worst, ExpectRect(test::ClientRectOf(Item(want.id)), want, dpi));
    }
    return worst;
  }

  test::TempDir dir_;
  std::optional<test::BrowserSandbox> browser_{std::in_place};
  DialogRobot robot_;
  std::optional<MainWindow> window_;
};

std::wstring W(const std::string& utf8) { return Wide(utf8); }

// At whatever dpi the system has (run-tests.sh runs this at several).
TEST_F(WindowTest, EveryRectangleIsTheLayoutAtTheMonitorsDpi) {
  Open("http://a/\r\n");
  const UINT dpi = Dpi();
  if (const char* wanted = std::getenv("PIROLAN_DPI"); wanted != nullptr) {
    ASSERT_EQ(dpi, static_cast<UINT>(std::atoi(wanted))) << "the prefix's LogPixels";
  }
  const double worst = ExpectLayout(dpi);
  std::cout << "largest layout deviation at " << dpi << " dpi: " << worst << " px\n";
  RecordProperty("largest_deviation_px", std::to_string(worst));

  // The pictures: the globe, which sizes its control, and the buttons' ones
  // with their gap to the caption.
  const SIZE image =
      IconSize(reinterpret_cast<HICON>(::SendMessageW(Item(IDC_IMAGE1), STM_GETICON, 0, 0)));
  ExpectScaled(image.cx, 32, dpi, "Image1's picture width");
  ExpectScaled(image.cy, 32, dpi, "Image1's picture height");
  for (const int id : {IDC_BITBTN1, IDC_BITBTN2, IDC_BITBTN3}) {
    const SIZE picture =
        IconSize(reinterpret_cast<HICON>(::SendMessageW(Item(id), BM_GETIMAGE, IMAGE_ICON, 0)));
    ExpectScaled(picture.cx, kPictureSize + kPictureSpacing, dpi, "a button picture's width");
    ExpectScaled(picture.cy, kPictureSize, dpi, "a button picture's height");
  }

  // The status bar's two panels: the divider below the Löschen button's
  // right edge, the last panel to the bar's end.
  const HWND bar = Item(IDC_STATUSBAR1);
  int parts[2] = {};
  ASSERT_EQ(::SendMessageW(bar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(parts)), 2);
  ExpectScaled(parts[0], kPanel0Width, dpi, "panel 0's right edge");
  RECT panel0{};
  RECT panel1{};
  ::SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel0));
  ::SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&panel1));
  std::cout << "panels " << panel0.left << "," << panel0.top << "-" << panel0.right << ","
            << panel0.bottom << " and " << panel1.left << "," << panel1.top << "-" << panel1.right
            << "," << panel1.bottom << "\n";
  ExpectScaled(panel0.left, 0, dpi, "panel 0's left");
  ExpectScaled(panel0.right, kPanel0Width, dpi, "panel 0's right");
  ExpectScaled(panel1.right, kClient.cx, dpi, "panel 1's right");

  // The list's rows are as high as its font's cell.
  const RECT row = RowRect(0);
  EXPECT_EQ(row.bottom - row.top, FontCellHeight(List()));
  EXPECT_EQ(row.left, 0);

  // The input dialog.
  robot_.Answer(std::nullopt);
  AddByButton();
  ASSERT_EQ(robot_.inputs.size(), 1u);
  const test::SeenInput& input = robot_.inputs[0];
  ExpectScaled(input.client.cx, kInputClient.cx, dpi, "input dialog's client width");
  ExpectScaled(input.client.cy, kInputClient.cy, dpi, "input dialog's client height");
  for (const Layout& want : kInputLayout) {
    ASSERT_EQ(input.rects.count(want.id), 1u) << want.name;
    ExpectRect(input.rects.at(want.id), want, dpi);
  }
  EXPECT_EQ(input.font_height, -Scaled(11, dpi));
}

TEST_F(WindowTest, WindowIsFixedInSizeCentredTitledAndHasTheIcon) {
  Open("");
  EXPECT_EQ(test::WindowText(Main()), L"Pirolan 1.0");
  const auto style = static_cast<DWORD>(::GetWindowLongW(Main(), GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
            DWORD{WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX});
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_EQ(::GetWindowLongPtrW(Main(), GWLP_HWNDPARENT), 0) << "a window of its own";

  // No border hands out a sizing cursor.
  RECT frame{};
  ::GetWindowRect(Main(), &frame);
  const POINT edges[] = {{frame.left, (frame.top + frame.bottom) / 2},
                         {frame.right - 1, (frame.top + frame.bottom) / 2},
                         {(frame.left + frame.right) / 2, frame.bottom - 1},
                         {frame.right - 1, frame.bottom - 1}};
  for (const POINT at : edges) {
    const LRESULT hit = ::SendMessageW(Main(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(hit < HTSIZEFIRST || hit > HTSIZELAST) << "hit test " << hit;
  }

  const int centre_x = (frame.left + frame.right) / 2;
  const int centre_y = (frame.top + frame.bottom) / 2;
  EXPECT_NEAR(centre_x, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR(centre_y, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);

  EXPECT_NE(::SendMessageW(Main(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(::SendMessageW(Main(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(::GetMenu(Main()), nullptr);
}

TEST_F(WindowTest, ControlsHaveTheirKindsTextsAndFonts) {
  Open("");
  const UINT dpi = Dpi();
  struct Want {
    int id;
    const wchar_t* kind;
    const wchar_t* text;
    const wchar_t* face;
    int height;  // pixels at 96 dpi, as a font's character height
    bool bold;
    bool italic;
  };
  const Want wants[] = {
      {IDC_LABEL1, L"Static", L"Pirolan 1.0", L"Arial", 13, true, true},
      {IDC_LABEL2, L"Static", L"Startseitenkonfigurator", L"Verdana", 11, false, false},
      {IDC_LISTBOX1, L"SysListView32", L"", L"Arial", 11, false, false},
      {IDC_BITBTN1, L"Button", L"Hinzufügen", L"Arial", 11, false, false},
      {IDC_BITBTN2, L"Button", L"Löschen", L"Arial", 11, false, false},
      {IDC_BITBTN3, L"Button", L"Erstellen", L"Arial", 11, false, false},
      {IDC_STATUSBAR1, L"msctls_statusbar32", L"", L"Arial", 11, false, false},
  };
  for (const Want& want : wants) {
    SCOPED_TRACE(want.id);
    const HWND item = Item(want.id);
    EXPECT_EQ(_wcsicmp(test::ClassOf(item).c_str(), want.kind), 0) << test::ClassOf(item);
    if (want.id != IDC_STATUSBAR1) {
      EXPECT_EQ(test::WindowText(item), want.text);
    }
    const LOGFONTW font = FontOf(item);
    EXPECT_STREQ(font.lfFaceName, want.face);
    EXPECT_EQ(font.lfHeight, -Scaled(want.height, dpi));
    EXPECT_EQ(font.lfWeight >= FW_BOLD, want.bold);
    EXPECT_EQ(font.lfItalic != 0, want.italic);
  }

  // A list of one column without a header, asking for its rows' text, drawn
  // as a list box with one selected row at most, shown without focus too.
  const auto list_style = static_cast<DWORD>(::GetWindowLongW(List(), GWL_STYLE));
  EXPECT_EQ(list_style & LVS_TYPEMASK, DWORD{LVS_REPORT});
  const DWORD wanted = LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                       LVS_SHOWSELALWAYS | WS_TABSTOP;
  EXPECT_EQ(list_style & wanted, wanted);
  EXPECT_EQ(list_style & (LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS), 0u);
  EXPECT_NE(::GetWindowLongW(List(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

  // Pictures beside the captions, no default button, the icon in Image1.
  for (const int id : {IDC_BITBTN1, IDC_BITBTN2, IDC_BITBTN3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(::GetWindowLongW(Item(id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_NE(::SendMessageW(Item(id), BM_GETIMAGE, IMAGE_ICON, 0), 0);
  }
  const LRESULT def = ::SendMessageW(Main(), DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) {
    EXPECT_EQ(::GetDlgItem(Main(), LOWORD(def)), nullptr) << "default button " << LOWORD(def);
  }
  for (const int id : {IDC_BITBTN1, IDC_BITBTN2, IDC_BITBTN3}) {
    // The visual styles' buttons: only they know their ideal size.
    SIZE ideal{};
    EXPECT_TRUE(::SendMessageW(Item(id), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  }
  EXPECT_NE(::SendMessageW(Item(IDC_IMAGE1), STM_GETICON, 0, 0), 0);
}

TEST_F(WindowTest, StatusBarHasTwoPanelsAndNoSizeGrip) {
  Open("");
  int parts[4] = {};
  ASSERT_EQ(::SendMessageW(Item(IDC_STATUSBAR1), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)),
            2);
  EXPECT_EQ(parts[0], Scaled(kPanel0Width, Dpi()));
  EXPECT_EQ(parts[1], -1);
  EXPECT_EQ(Panel(0), L"");
  EXPECT_EQ(Panel(1), L"\t0 Webseite(n)") << "centred";
  EXPECT_EQ(::GetWindowLongW(Item(IDC_STATUSBAR1), GWL_STYLE) & SBARS_SIZEGRIP, 0);
}

TEST_F(WindowTest, TabGoesFromTheListThroughTheThreeButtons) {
  Open("");
  EXPECT_EQ(::GetFocus(), List());
  const int order[] = {IDC_LISTBOX1, IDC_BITBTN1, IDC_BITBTN2, IDC_BITBTN3, IDC_LISTBOX1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(::GetNextDlgTabItem(Main(), Item(order[i]), FALSE), Item(order[i + 1])) << i;
  }
}

TEST_F(WindowTest, FirstStartShowsOneErrorBoxBeforeTheWindowThenAnEmptyList) {
  Open(std::nullopt);
  ASSERT_EQ(robot_.boxes.size(), 1u);
  const test::SeenBox& box = robot_.boxes[0];
  EXPECT_EQ(box.caption, L"Pirolan 1.0");
  EXPECT_EQ(box.text, W("Datei " + ListFile() + " kann nicht geöffnet werden. " +
                        SystemErrorText(test::kNotFound) + "."));
  EXPECT_TRUE(box.stop_icon);
  EXPECT_FALSE(box.owner_visible);
  EXPECT_TRUE(::IsWindowVisible(Main()));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Panel(1), L"\t0 Webseite(n)");
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(WindowTest, RowsAreTheEntriesDrawnInFileOrder) {
  Open("http://b/\r\nhttp://m\xFCnchen.de/\r\nhttp://b/\r\n");
  EXPECT_TRUE(robot_.boxes.empty());
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Panel(1), L"\t3 Webseite(n)");
  ClickRow(1);
  ::UpdateWindow(List());

  // Each row has ink of its text on its background; below them is blank.
  const auto start_of = [&](RECT r) {
    r.right = r.left + 60;
    return r;
  };
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const RECT row1 = RowRect(1);
  EXPECT_GT(Ink(start_of(RowRect(0)), window), 10);
  EXPECT_EQ(Ink({row1.right - 4, row1.top + 2, row1.right - 3, row1.bottom - 2}, highlight), 0)
      << "selected: highlighted to the row's end";
  EXPECT_GT(Ink(start_of(row1), highlight), 10);
  EXPECT_GT(Ink(start_of(RowRect(2)), window), 10);
  RECT below = RowRect(2);
  ::OffsetRect(&below, 0, below.bottom - below.top);
  EXPECT_EQ(Ink(start_of(below), window), 0);
}

// What a screen reader reads: each row's text, asked for from another
// process through the list's own messages, as the entries are, whole.
TEST_F(WindowTest, RowsCanBeReadFromAnotherProcess) {
  const std::string long_entry = "http://lang.example/" + std::string(235, 'x');
  Open("http://b/\r\nhttp://m\xFCnchen.de/\r\n \r\n" + long_entry + "\r\n");
  EXPECT_EQ(Probe(L"rows"), "http://b/\nhttp://m\xC3\xBCnchen.de/\n \n" + long_entry + "\n");
  ClickRow(1);
  EXPECT_EQ(Probe(L"selected"), "1\n");

  // A moved and an edited row read as they now show.
  PressKeys({VK_MENU, VK_UP});
  Pump();
  robot_.Answer(L"http://neu/");
  PressF2();
  EXPECT_EQ(Probe(L"rows"), "http://neu/\nhttp://b/\n \n" + long_entry + "\n");
  EXPECT_EQ(Probe(L"selected"), "0\n");
}

// As in a list box, a typed letter selects the next row that starts with it,
// whatever its case, wrapping round at the end; letters typed quickly one
// after another find a row starting with all of them.
TEST_F(WindowTest, TypingSelectsTheNextRowStartingWithIt) {
  Open(
      "alpha\r\nBeta\r\nbravo\r\ncharlie\r\nb-seite\r\n\xDC"
      "bersicht\r\n");
  struct Case {
    const wchar_t* typed;
    int row;
  };
  const Case cases[] = {
      {L"b", 1},
      {L"b", 2},
      {L"b", 4},
      {L"b", 1},
      {L"\u00FC", 5},
      {L"z", 5},
      {L"ch", 3},
      // The same letter again and again, quickly, steps on as it does slowly.
      {L"bb", 1},
      {L"bbb", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.typed));
    ::Sleep(600);  // a new search, not the continuation of the last
    for (const wchar_t* typed = c.typed; *typed != 0; ++typed) Type(*typed);
    EXPECT_EQ(Selection(), c.row);
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, c.row);
  }
}

// Addresses are found by their names too: after the scheme, and after
// "www." if it follows.
TEST_F(WindowTest, TypingFindsAnAddressByItsName) {
  Open(
      "https://www.spiegel.de/\r\nhttp://heise.de/\r\nhttps://WWW.Sport.example/\r\n"
      "spam\r\nwww.wetter.de\r\nftp://files.example/\r\n");
  struct Case {
    const wchar_t* typed;
    int row;
  };
  const Case cases[] = {
      {L"spiegel", 0}, {L"heise", 1}, {L"sport", 2},  {L"sp", 3},    {L"s", 0},
      {L"s", 2},       {L"www.w", 4}, {L"wetter", 4}, {L"files", 5}, {L"https://www.sp", 0},
      {L"de", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.typed));
    ::Sleep(600);
    for (const wchar_t* typed = c.typed; *typed != 0; ++typed) Type(*typed);
    EXPECT_EQ(Selection(), c.row);
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, c.row);
  }
}

// A long entry is cut at the list's edge: no horizontal scroll bar, also
// when the vertical one takes its room.
TEST_F(WindowTest, LongEntriesAreCutWithoutHorizontalScrolling) {
  std::string bytes = std::string(255, 'W') + "\r\n";
  for (int i = 0; i < 40; ++i) bytes += "http://" + std::to_string(i) + "/\r\n";
  Open(bytes);
  ::UpdateWindow(List());
  const auto style = static_cast<DWORD>(::GetWindowLongW(List(), GWL_STYLE));
  EXPECT_NE(style & WS_VSCROLL, 0u);
  EXPECT_EQ(style & WS_HSCROLL, 0u);
  RECT client{};
  ::GetClientRect(List(), &client);
  EXPECT_EQ(::SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), client.right);
  const RECT row = RowRect(0);
  EXPECT_EQ(row.right, client.right);
  EXPECT_GT(
      Ink({client.right - 20, row.top, client.right, row.bottom}, ::GetSysColor(COLOR_WINDOW)), 0)
      << "the text runs to the edge";
}

// The dotted focus rectangle: on the first row while nothing is selected,
// where the first row would be in an empty list, and gone without the focus.
TEST_F(WindowTest, TheFocusRectangleShowsWhereTheListHasTheFocus) {
  for (const char* bytes : {"", "a\r\nb\r\n"}) {
    SCOPED_TRACE(bytes);
    Close();
    Open(bytes);
    ASSERT_EQ(::GetFocus(), List());
    ::UpdateWindow(List());
    RECT client{};
    ::GetClientRect(List(), &client);
    const RECT top_edge{0, 0, client.right, 1};
    EXPECT_GT(Ink(top_edge, ::GetSysColor(COLOR_WINDOW)), client.right / 4);
    ::SetFocus(Item(IDC_BITBTN1));
    Pump();
    ::UpdateWindow(List());
    EXPECT_EQ(Ink(top_edge, ::GetSysColor(COLOR_WINDOW)), 0);
  }
}

// Clicks as on a list box: below the rows the last row is taken, Ctrl takes
// nothing away, a right-click (see the context menu's test) changes nothing.
TEST_F(WindowTest, ClicksSelectAsInAListBox) {
  Open("a\r\nb\r\nc\r\n");
  RECT client{};
  ::GetClientRect(List(), &client);
  MouseOnList(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, {client.right / 2, client.bottom - 8});
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, 2);
  ClickRow(0);
  ClickRow(0, MK_CONTROL);
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, 0);
}

TEST_F(WindowTest, ClickingARowSelectsItForTheForm) {
  Open("a\r\nb\r\nc\r\n");
  ClickRow(2);
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, 2);
  ::SendMessageW(List(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, 1);
}

TEST_F(WindowTest, ContextMenuOpensOverTheListWithoutChangingTheSelection) {
  Open("a\r\nb\r\nc\r\n");
  ClickRow(0);
  robot_.Pick(std::nullopt);
  const RECT row = RowRect(2);
  MouseOnList(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, {row.left + 10, row.top + 2});
  ASSERT_EQ(robot_.menus.size(), 1u);
  EXPECT_EQ(robot_.menus[0].commands, (std::vector<UINT>{IDM_HINZUFGEN1, IDM_LSCHEN1}));
  EXPECT_TRUE(robot_.menus[0].owner_drawn);
  EXPECT_EQ(robot_.menus[0].list_selection, 0);
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, 0);
  EXPECT_TRUE(robot_.inputs.empty());
  EXPECT_TRUE(robot_.boxes.empty());

  // Elsewhere in the window there is no menu.
  ::SendMessageW(Main(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(IDC_BITBTN1)),
                 MAKELPARAM(10, 10));
  Pump();
  EXPECT_EQ(robot_.menus.size(), 1u);
}

// From the keyboard (Shift+F10, the Menu key) the menu opens at the
// selected row, not over the rows at the list's corner; with nothing
// selected, at the row that has the focus.
TEST_F(WindowTest, KeyboardContextMenuOpensAtTheSelectedRow) {
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += "http://" + std::to_string(i) + ".example/\r\n";
  Open(bytes);
  struct Case {
    const char* name;
    std::vector<WORD> keys;
    int selected;  // -1: nothing
    int at;        // the row the menu opens at
  };
  const Case cases[] = {
      {"nothing selected", {VK_SHIFT, VK_F10}, -1, 0},
      {"Shift+F10", {VK_SHIFT, VK_F10}, 3, 3},
      {"Menu key", {VK_APPS}, 5, 5},
      {"scrolled down", {VK_APPS}, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    robot_.menus.clear();
    if (c.selected >= 0) {
      ClickRow(0);
      for (int i = 0; i < c.selected; ++i) {
        PressKeys({VK_DOWN});
        Pump();
      }
    }
    ASSERT_EQ(Selection(), c.selected);
    robot_.Pick(std::nullopt);
    PressKeys(c.keys);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_EQ(robot_.menus.size(), 1u);
    const RECT row = RowRect(c.at);
    const POINT middle = OnScreen({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(robot_.menus[0].rect.left, middle.x);
    EXPECT_EQ(robot_.menus[0].rect.top, middle.y);
    EXPECT_EQ(Selection(), c.selected);
  }
  EXPECT_EQ(robot_.unexpected, 0);
}

TEST_F(WindowTest, InputDialogAsksForTheAddressWithItsTexts) {
  Open("");
  robot_.Answer(std::nullopt);
  AddByButton();
  ASSERT_EQ(robot_.inputs.size(), 1u);
  const test::SeenInput& input = robot_.inputs[0];
  EXPECT_EQ(input.caption, L"Webseite hinzufügen");
  EXPECT_EQ(input.prompt, kPrompt);
  EXPECT_GE(input.prompt_lines, 2) << "wrapped";
  EXPECT_TRUE(input.prompt_fits);
  EXPECT_EQ(input.initial_text, L"");
  EXPECT_EQ(input.limit, 255);
  EXPECT_TRUE(input.ok_is_default);
  EXPECT_EQ(input.ok_text, L"OK");
  EXPECT_EQ(input.cancel_text, L"Abbrechen");
}

using Way = void (WindowTest::*)();
struct Twin {
  const char* name;
  Way add;
  Way del;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Twin& c, std::ostream* os) { *os << c.name; }

class TwinTest : public WindowTest, public testing::WithParamInterface<Twin> {
 protected:
  void Add() { (this->*GetParam().add)(); }
  void Delete() { (this->*GetParam().del)(); }
};

INSTANTIATE_TEST_SUITE_P(
    ButtonAndMenu, TwinTest,
    testing::Values(Twin{"Button", &WindowTest::AddByButton, &WindowTest::DeleteByButton},
                    Twin{"Menu", &WindowTest::AddByMenu, &WindowTest::DeleteByMenu}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_P(TwinTest, AddAppendsWhatWasTypedAndSaves) {
  struct Case {
    const char* name;
    std::optional<std::wstring> typed;  // nullopt: Abbrechen
    std::string file;                   // after adding to "http://a/"
  };
  const Case cases[] = {
      {"Ok", L"http://neu/", "http://a/\r\nhttp://neu/\r\n"},
      {"Abbrechen", std::nullopt, "http://a/\r\n"},
      {"OkEmpty", L"", "http://a/\r\n"},
      {"OneBlank", L" ", "http://a/\r\n \r\n"},
      {"Umlauts", L"http://größe.de/",
       "http://a/\r\nhttp://gr\xF6\xDF"
       "e.de/\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    robot_.inputs.clear();
    Open("http://a/\r\n");
    robot_.Answer(c.typed);
    Add();
    ASSERT_EQ(robot_.inputs.size(), 1u);
    EXPECT_TRUE(robot_.boxes.empty());
    const std::string bytes = test::ReadBytes(ListFile());
    const int rows = c.file == "http://a/\r\n" ? 1 : 2;
    EXPECT_EQ(bytes, c.file);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(window_->form().ListBox1.Items.Count(), static_cast<std::size_t>(rows));
    EXPECT_EQ(Panel(1), L"\t" + std::to_wstring(rows) + L" Webseite(n)");
  }
  EXPECT_EQ(robot_.unexpected, 0);
}

// What a user copies from a text of several lines: the field is one line and
// takes the first. The edit control cuts at an LF itself, but not at a lone CR.
TEST_F(WindowTest, PasteKeepsTheFirstLine) {
  struct Case {
    const wchar_t* typed;
    const wchar_t* clipboard;
    const wchar_t* field;  // after Ctrl+V
  };
  const Case cases[] = {
      {L"", L"http://a.example/\rhttp://b.example/", L"http://a.example/"},
      {L"", L"http://a.example/\r", L"http://a.example/"},
      {L"http://", L"a.example/\rb\r", L"http://a.example/"},
      {L"", L"http://a.example/\nhttp://b.example/", L"http://a.example/"},
      {L"", L"http://a.example/\r\nhttp://b.example/", L"http://a.example/"},
      {L"http://", L"a.example/", L"http://a.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.clipboard)));
    Close();
    robot_.inputs.clear();
    Open("http://a/\r\n");
    robot_.AnswerByPaste(c.typed, c.clipboard);
    AddByButton();
    ASSERT_EQ(robot_.inputs.size(), 1u);
    EXPECT_TRUE(robot_.inputs[0].on_clipboard);
    EXPECT_EQ(robot_.inputs[0].final_text, c.field);
    EXPECT_TRUE(robot_.boxes.empty());
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n" + Narrow(c.field, CP_ACP) + "\r\n");
  }
  EXPECT_EQ(robot_.unexpected, 0);
}

TEST_P(TwinTest, AddToAReadOnlyListShowsTheRowThenTheCreateError) {
  Open("http://a/\r\n");
  fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::remove);
  robot_.Answer(L"http://b/");
  Add();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Panel(1), L"\t2 Webseite(n)");
  ASSERT_NO_FATAL_FAILURE(ExpectCreateErrorBox());
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n");
}

TEST_P(TwinTest, DeleteRemovesTheSelectedRowAndLeavesNoneSelected) {
  Open("a\r\nb\r\nc\r\n");
  ClickRow(1);
  ASSERT_EQ(window_->form().ListBox1.ItemIndex, 1);
  Delete();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Selection(), -1);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, -1);
  EXPECT_EQ(Panel(1), L"\t2 Webseite(n)");
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nc\r\n");

  // With nothing selected nothing goes, and the file is written again.
  fs::remove(ListFile());
  Delete();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nc\r\n");
  EXPECT_TRUE(robot_.boxes.empty());
  EXPECT_EQ(robot_.unexpected, 0);
}

TEST_F(WindowTest, CreateWritesThePageSetsTheStartPageAndConfirms) {
  Open("http://a/\r\nhttp://b/\r\n");
  for (int press = 1; press <= 2; ++press) {
    Click(IDC_BITBTN3);
    ASSERT_EQ(robot_.boxes.size(), static_cast<std::size_t>(press));
    const test::SeenBox& box = robot_.boxes.back();
    EXPECT_EQ(box.caption, L"Pirolan 1.0");
    EXPECT_EQ(box.text, L"Ihre Startseite wurde gespeichert!");
    EXPECT_FALSE(box.any_icon);
    EXPECT_EQ(browser_->StartPage(), PageFile());
    const std::string page = test::ReadBytes(PageFile());
    EXPECT_NE(page.find("http://b/"), std::string::npos);
  }
}

// The clipboard's Unicode text, as another program pastes it.
std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return L"(busy)";
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data)); chars != nullptr) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// Edge and Chrome take no start page from another program: the box keeps
// the confirmation as its first line, says how to set each by hand, and the
// page's address is on the clipboard.
TEST_F(WindowTest, CreateNamesEdgeAndChromeForTheUserToSet) {
  PWSTR local = nullptr;
  ASSERT_TRUE(SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)));
  const fs::path local_app_data(local);
  ::CoTaskMemFree(local);
  const std::array<fs::path, 2> made = {local_app_data / L"Microsoft\\Edge\\User Data",
                                        local_app_data / L"Google\\Chrome\\User Data"};
  for (const fs::path& dir : made) fs::create_directories(dir);
  Open("http://a/\r\n");
  Click(IDC_BITBTN3);
  for (const fs::path& dir : made) {
    EXPECT_TRUE(fs::is_empty(dir));  // never written
    fs::remove_all(dir.parent_path());
  }
  ASSERT_EQ(robot_.boxes.size(), 1u);
  const std::wstring url = Wide(browser::FileUrl(PageFile()));
  std::wstring text =
      L"Ihre Startseite wurde gespeichert!\nMicrosoft Edge: Dieser Browser lässt andere "
      L"Programme seine Startseite nicht setzen. So tragen Sie die Startseite selbst ein: "
      L"Einstellungen → Start, Startseite und neue Registerkarten → Diese Seiten öffnen → "
      L"Neue Seite hinzufügen.\nGoogle Chrome: Dieser Browser lässt andere Programme seine "
      L"Startseite nicht setzen. So tragen Sie die Startseite selbst ein: Einstellungen → "
      L"Beim Start → Bestimmte Seite oder Seiten öffnen → Neue Seite hinzufügen.\nDie "
      L"Adresse der Seite, \"";
  text += url;
  text += L"\", ist in der Zwischenablage.";
  EXPECT_EQ(robot_.boxes[0].text, text);
  EXPECT_FALSE(robot_.boxes[0].any_icon);
  EXPECT_EQ(ClipboardText(), url);
  EXPECT_EQ(browser_->StartPage(), PageFile());
}

TEST_F(WindowTest, CreateWithAnEmptyListDoesNothing) {
  Open("");
  Click(IDC_BITBTN3);
  EXPECT_TRUE(robot_.boxes.empty());
  EXPECT_FALSE(fs::exists(PageFile()));
  EXPECT_EQ(browser_->StartPage(), "");
}

TEST_F(WindowTest, CreateWithoutTheBrowserKeyReportsItAndCancelsTheCapture) {
  browser_.reset();
  browser_.emplace(false);
  Open("http://a/\r\n");
  // A held mouse capture, as while a button is pressed.
  const CancelModeCounter cancels(List());
  ::SetCapture(List());
  ::SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(IDC_BITBTN3, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_BITBTN3)));
  Pump();
  ASSERT_EQ(robot_.boxes.size(), 1u);
  EXPECT_EQ(robot_.boxes[0].caption, L"Pirolan 1.0");
  EXPECT_EQ(robot_.boxes[0].text, L"Fehler beim Setzen der Daten für 'Start Page'");
  EXPECT_TRUE(robot_.boxes[0].stop_icon);
  EXPECT_TRUE(robot_.boxes[0].capture_free);
  EXPECT_EQ(cancels.count(), 1) << "the capture's holder is told to cancel its mode";
  EXPECT_TRUE(fs::exists(PageFile()));
  EXPECT_EQ(browser_->StartPage(), "");
}

TEST_F(WindowTest, EnterAndEscapeDoNothingAndClosingEndsTheLoop) {
  Open("a\r\n");
  ::SetFocus(List());
  for (const int key : {VK_RETURN, VK_ESCAPE}) {
    test::PostKey(List(), key);
    EXPECT_FALSE(Pump());
  }
  EXPECT_TRUE(::IsWindowVisible(Main()));
  EXPECT_TRUE(robot_.boxes.empty());
  EXPECT_TRUE(robot_.inputs.empty());

  ::SendMessageW(Main(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Main(), nullptr);
  EXPECT_TRUE(Pump()) << "WM_QUIT";
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\n") << "nothing saved at exit";
}

// Lists in these tests end their lines in LF alone: any save writes CR LF,
// so the bytes show whether the list was saved.
constexpr const char* kFiveRows = "a\nb\nc\nd\ne\n";

std::vector<std::wstring> Letters(const char* rows) {
  std::vector<std::wstring> letters;
  for (const char* c = rows; *c != '\0'; ++c) letters.emplace_back(1, static_cast<wchar_t>(*c));
  return letters;
}

std::string SavedAs(const char* rows) {
  std::string bytes;
  for (const char* c = rows; *c != '\0'; ++c) {
    bytes += *c;
    bytes += "\r\n";
  }
  return bytes;
}

// Dragged with the real mouse from a row's middle to the line between two
// rows; while the button is down, the line shows there and nothing has moved.
TEST_F(WindowTest, DraggingARowMovesItWhereTheDropLineShows) {
  struct Case {
    int from;
    int gap;            // the drop line before this row
    const char* after;  // the rows afterwards; "" for unchanged and not saved
    int selected;
  };
  const Case cases[] = {
      {0, 3, "bcade", 2}, {3, 0, "dabce", 0}, {1, 5, "acdeb", 4},
      {4, 1, "aebcd", 1}, {2, 2, "", 2},      {2, 3, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.from << " to the line before " << c.gap);
    Close();
    Open(kFiveRows);
    {
      const MouseDrag drag(OnScreen(RowMiddle(c.from)), OnScreen(Gap(c.gap)));
      ASSERT_TRUE(PumpUntil(drag.held()));
      EXPECT_EQ(::GetCapture(), List());
      ExpectDropLineAt(c.gap);
      EXPECT_EQ(RowTexts(), Letters("abcde"));
      EXPECT_EQ(test::ReadBytes(ListFile()), kFiveRows);
      drag.Release();
      ASSERT_TRUE(PumpUntil(drag.done()));
    }
    const bool moved = *c.after != '\0';
    EXPECT_EQ(RowTexts(), Letters(moved ? c.after : "abcde"));
    EXPECT_EQ(test::ReadBytes(ListFile()), moved ? SavedAs(c.after) : kFiveRows);
    EXPECT_EQ(Selection(), c.selected);
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, c.selected);
    EXPECT_EQ(Panel(1), L"\t5 Webseite(n)");
    EXPECT_TRUE(DarkLines().empty()) << "the drop line goes with the drag";
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(robot_.boxes.empty());
  }
}

// Held above or below the list, the pointer scrolls it a row at a time, and
// the drop line stays at the first or last line shown.
TEST_F(WindowTest, DraggingPastTheListsEdgeScrollsIt) {
  std::string bytes;
  std::vector<std::wstring> rows;
  constexpr int kRows = 25;
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(L"e" + std::to_wstring(i));
    bytes += Narrow(rows.back(), CP_ACP) + "\n";
  }
  Open(bytes);
  RECT client{};
  ::GetClientRect(List(), &client);
  const int shown = static_cast<int>(::SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0));
  const auto top = [this] {
    return static_cast<int>(::SendMessageW(List(), LVM_GETTOPINDEX, 0, 0));
  };
  {
    const MouseDrag drag(OnScreen(RowMiddle(0)), OnScreen({client.right / 3, client.bottom + 10}));
    ASSERT_TRUE(PumpUntil(drag.held()));
    PumpFor(std::chrono::milliseconds(2000));
    EXPECT_EQ(top(), kRows - shown) << "scrolled to the end";
    ExpectDropLineAt(kRows);
    drag.Release();
    ASSERT_TRUE(PumpUntil(drag.done()));
  }
  std::rotate(rows.begin(), rows.begin() + 1, rows.end());
  EXPECT_EQ(RowTexts(), rows);
  EXPECT_EQ(Selection(), kRows - 1);

  // And back up from the last row.
  {
    const MouseDrag drag(OnScreen(RowMiddle(kRows - 1)), OnScreen({client.right / 3, -10}));
    ASSERT_TRUE(PumpUntil(drag.held()));
    PumpFor(std::chrono::milliseconds(2000));
    EXPECT_EQ(top(), 0) << "scrolled to the start";
    ExpectDropLineAt(0);
    drag.Release();
    ASSERT_TRUE(PumpUntil(drag.done()));
  }
  std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
  EXPECT_EQ(RowTexts(), rows);
  EXPECT_EQ(Selection(), 0);
  std::string saved;
  for (const std::wstring& row : rows) saved += Narrow(row, CP_ACP) + "\r\n";
  EXPECT_EQ(test::ReadBytes(ListFile()), saved);
}

// While a row is dragged, the keys that move, edit or delete do nothing.
TEST_F(WindowTest, KeysDoNothingToTheRowsDuringADrag) {
  Open(kFiveRows);
  {
    const MouseDrag drag(OnScreen(RowMiddle(0)), OnScreen(Gap(3)));
    ASSERT_TRUE(PumpUntil(drag.held()));
    test::PostKey(List(), VK_DELETE);
    test::PostKey(List(), VK_F2);
    const LPARAM alt = static_cast<LPARAM>(KF_ALTDOWN) << 16;
    ::PostMessageW(List(), WM_SYSKEYDOWN, VK_DOWN, 1 | alt);
    Pump();
    EXPECT_EQ(RowTexts(), Letters("abcde"));
    EXPECT_EQ(::GetCapture(), List());
    ExpectDropLineAt(3);
    drag.Release();
    ASSERT_TRUE(PumpUntil(drag.done()));
  }
  EXPECT_EQ(RowTexts(), Letters("bcade"));
  EXPECT_EQ(test::ReadBytes(ListFile()), SavedAs("bcade"));
  EXPECT_TRUE(robot_.inputs.empty());
  EXPECT_EQ(robot_.unexpected, 0);
}

using Interruption = void (*)(MainWindow&);
struct Interrupt {
  const char* name;
  Interruption interrupt;
};
void PrintTo(const Interrupt& c, std::ostream* os) { *os << c.name; }

class DragInterruptionTest : public WindowTest, public testing::WithParamInterface<Interrupt> {};

INSTANTIATE_TEST_SUITE_P(
    Ways, DragInterruptionTest,
    testing::Values(Interrupt{"Escape",
                              [](MainWindow& w) {
                                test::PostKey(::GetDlgItem(w.hwnd(), IDC_LISTBOX1), VK_ESCAPE);
                              }},
                    Interrupt{"CancelMode",
                              [](MainWindow& w) {
                                ::SendMessageW(::GetDlgItem(w.hwnd(), IDC_LISTBOX1), WM_CANCELMODE,
                                               0, 0);
                              }},
                    Interrupt{"CaptureTaken", [](MainWindow& w) { ::SetCapture(w.hwnd()); }},
                    Interrupt{
                        "ErrorReport",
                        [](MainWindow& w) { w.form().ShowException(Error("Etwas ging schief")); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Whatever ends a drag before the button goes up leaves the rows where they
// were; moving on and letting go afterwards moves nothing either.
TEST_P(DragInterruptionTest, EndsTheDragWithoutAMove) {
  Open(kFiveRows);
  {
    const MouseDrag drag(OnScreen(RowMiddle(0)), OnScreen(Gap(3)));
    ASSERT_TRUE(PumpUntil(drag.held()));
    ExpectDropLineAt(3);
    GetParam().interrupt(*window_);
    Pump();
    EXPECT_TRUE(DarkLines().empty());
    EXPECT_NE(::GetCapture(), List());
    drag.Release();
    ASSERT_TRUE(PumpUntil(drag.done()));
  }
  ::ReleaseCapture();
  EXPECT_EQ(RowTexts(), Letters("abcde"));
  EXPECT_EQ(test::ReadBytes(ListFile()), kFiveRows);
  EXPECT_EQ(Selection(), 0);
  if (std::string(GetParam().name) == "ErrorReport") {
    ASSERT_EQ(robot_.boxes.size(), 1u);
    EXPECT_EQ(robot_.boxes[0].text, L"Etwas ging schief.");
    EXPECT_TRUE(robot_.boxes[0].capture_free);
  } else {
    EXPECT_TRUE(robot_.boxes.empty());
  }
}

// Real keys: Alt goes down, the arrow is pressed, both are let go.
TEST_F(WindowTest, AltUpAndAltDownMoveTheSelectedEntryOnePlace) {
  struct Case {
    const char* name;
    int select;  // -1: none
    std::vector<std::vector<WORD>> presses;
    const char* after;  // "" for unchanged and not saved
    int selected;
    bool alt_first = false;  // Alt is let go before the arrow
  };
  const Case cases[] = {
      {"Alt+Up", 1, {{VK_MENU, VK_UP}}, "bac", 0},
      {"Alt+Down", 1, {{VK_MENU, VK_DOWN}}, "acb", 2},
      // Twice: letting go of Alt in between, first or last, opens no menu.
      {"Alt+Up twice", 2, {{VK_MENU, VK_UP}, {VK_MENU, VK_UP}}, "cab", 0},
      {"Alt+Up twice, Alt let go first", 2, {{VK_MENU, VK_UP}, {VK_MENU, VK_UP}}, "cab", 0, true},
      {"Alt+Down, then Up", 0, {{VK_MENU, VK_DOWN}, {VK_UP}}, "bac", 0},
      {"Alt+Up at the top", 0, {{VK_MENU, VK_UP}}, "", 0},
      {"Alt+Down at the bottom", 2, {{VK_MENU, VK_DOWN}}, "", 2},
      {"Alt+Down with nothing selected", -1, {{VK_MENU, VK_DOWN}}, "", -1},
      {"Shift+Alt+Up", 1, {{VK_SHIFT, VK_MENU, VK_UP}}, "", 1},
      // Not the move: the list takes it as Down.
      {"Ctrl+Alt+Down", 1, {{VK_CONTROL, VK_MENU, VK_DOWN}}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    Open("a\nb\nc\n");
    if (c.select >= 0) ClickRow(c.select);
    const BareMenuModes menu_modes;
    for (const auto& keys : c.presses) {
      PressKeys(keys, c.alt_first);
      Pump();
    }
    EXPECT_EQ(menu_modes.count(), 0) << "letting go of Alt went into the window's menu";
    const bool moved = *c.after != '\0';
    EXPECT_EQ(RowTexts(), Letters(moved ? c.after : "abc"));
    EXPECT_EQ(test::ReadBytes(ListFile()), moved ? SavedAs(c.after) : "a\nb\nc\n");
    EXPECT_EQ(Selection(), c.selected);
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, c.selected);
    EXPECT_EQ(::GetFocus(), List());
  }
  EXPECT_EQ(robot_.unexpected, 0) << "a menu opened";
  EXPECT_TRUE(robot_.boxes.empty());
}

// The two ways to edit the selected row.
void EditByF2(WindowTest& t, int) { t.PressF2(); }
void EditByDoubleClick(WindowTest& t, int row) { t.DoubleClickRow(row); }

struct EditWay {
  const char* name;
  void (*edit)(WindowTest&, int row);
};
void PrintTo(const EditWay& c, std::ostream* os) { *os << c.name; }

class EditTest : public WindowTest, public testing::WithParamInterface<EditWay> {
 protected:
  void Edit(int row) { GetParam().edit(*this, row); }
};

INSTANTIATE_TEST_SUITE_P(F2AndDoubleClick, EditTest,
                         testing::Values(EditWay{"F2", EditByF2},
                                         EditWay{"DoubleClick", EditByDoubleClick}),
                         [](const auto& p) { return std::string(p.param.name); });

// The edit dialog is the add dialog with its own caption, filled with the
// entry; only OK with another, non-empty text changes the row in place.
TEST_P(EditTest, OpensTheEntryInTheInputDialogAndReplacesItInPlace) {
  struct Case {
    const char* name;
    std::optional<std::wstring> typed;  // nullopt: Abbrechen
    std::string file;                   // "": not saved
    std::wstring row;                   // row 1 afterwards
    const wchar_t* box;                 // the error box's text, if any
  };
  const Case cases[] = {
      {"Ok", L"http://neu/", "a\r\nhttp://neu/\r\nc\r\n", L"http://neu/", nullptr},
      {"Umlauts", L"http://größe.de/",
       "a\r\nhttp://gr\xF6\xDF"
       "e.de/\r\nc\r\n",
       L"http://größe.de/", nullptr},
      {"Abbrechen", std::nullopt, "", L"b", nullptr},
      {"Unchanged", L"b", "", L"b", nullptr},
      {"OkEmpty", L"", "", L"b", nullptr},
      {"NotInTheCodePage", L"ł", "", L"b",
       L"Der Text \"ł\" kann in der Liste nicht gespeichert werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    robot_.inputs.clear();
    robot_.boxes.clear();
    Open("a\nb\nc\n");
    ClickRow(1);
    robot_.Answer(c.typed);
    // A refused text comes back in the dialog, which is then cancelled.
    if (c.box != nullptr) robot_.Answer(std::nullopt);
    Edit(1);
    ASSERT_EQ(robot_.inputs.size(), c.box != nullptr ? 2u : 1u);
    if (c.box != nullptr) {
      EXPECT_EQ(robot_.inputs[1].caption, L"Webseite bearbeiten");
      EXPECT_EQ(robot_.inputs[1].initial_text, *c.typed);
    }
    const test::SeenInput& input = robot_.inputs[0];
    EXPECT_EQ(input.caption, L"Webseite bearbeiten");
    EXPECT_EQ(input.prompt, kPrompt);
    EXPECT_EQ(input.initial_text, L"b");
    EXPECT_EQ(input.limit, 255);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"a", c.row, L"c"}));
    EXPECT_EQ(test::ReadBytes(ListFile()), c.file.empty() ? "a\nb\nc\n" : c.file);
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, 1);
    EXPECT_EQ(Panel(1), L"\t3 Webseite(n)");
    if (c.box != nullptr) {
      ASSERT_EQ(robot_.boxes.size(), 1u);
      EXPECT_NE(robot_.boxes[0].text.find(L"kann in der Liste nicht gespeichert werden"),
                std::wstring::npos)
          << Utf8(robot_.boxes[0].text);
    } else {
      EXPECT_TRUE(robot_.boxes.empty());
    }
  }
  EXPECT_EQ(robot_.unexpected, 0);
}

// The edit field holds the whole entry, however long, and takes as many
// characters as it has: changing its first letter keeps the rest.
TEST_F(WindowTest, EditingALongEntryKeepsAllOfIt) {
  for (const std::size_t length : {255u, 256u, 1000u}) {
    SCOPED_TRACE(length);
    Close();
    robot_.inputs.clear();
    std::string entry(length - 4, 'x');
    entry[0] = 'h';
    entry += "ENDE";
    Open(entry + "\r\n");
    ClickRow(0);
    std::wstring edited = W(entry);
    edited[0] = L'H';
    robot_.Answer(edited);
    PressF2();
    ASSERT_EQ(robot_.inputs.size(), 1u);
    EXPECT_EQ(robot_.inputs[0].initial_text, W(entry));
    EXPECT_EQ(robot_.inputs[0].limit, static_cast<int>(std::max<std::size_t>(255, length)));
    EXPECT_EQ(robot_.inputs[0].final_text, edited);
    std::string saved = entry;
    saved[0] = 'H';
    EXPECT_EQ(test::ReadBytes(ListFile()), saved + "\r\n");
    EXPECT_TRUE(robot_.boxes.empty());
  }
  EXPECT_EQ(robot_.unexpected, 0);
}

// The add dialog too comes back with a text the list cannot hold.
TEST_P(TwinTest, AddRefusedForALetterComesBackAsTyped) {
  Open("http://a/\r\n");
  robot_.Answer(L"http://łódź.pl/");
  robot_.Answer(L"http://lodz.pl/");
  Add();
  ASSERT_EQ(robot_.inputs.size(), 2u);
  EXPECT_EQ(robot_.inputs[1].caption, L"Webseite hinzufügen");
  EXPECT_EQ(robot_.inputs[1].initial_text, L"http://łódź.pl/");
  ASSERT_EQ(robot_.boxes.size(), 1u);
  EXPECT_TRUE(robot_.boxes[0].stop_icon);
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\nhttp://lodz.pl/\r\n");
  EXPECT_EQ(robot_.unexpected, 0);
}

// Without a row under the pointer, or without a selected row, there is
// nothing to edit.
TEST_F(WindowTest, EditingNeedsARow) {
  Open("a\nb\n");
  PressF2();
  RECT client{};
  ::GetClientRect(List(), &client);
  MouseOnList(WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON, {client.right / 2, client.bottom - 8});
  EXPECT_TRUE(robot_.inputs.empty());
  EXPECT_EQ(robot_.unexpected, 0);
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\nb\n");
}

TEST_F(WindowTest, TheDeleteKeyRunsTheDeleteCommand) {
  Open("a\nb\nc\n");
  ClickRow(1);
  PressKeys({VK_DELETE});
  Pump();
  EXPECT_EQ(RowTexts(), Letters("ac"));
  EXPECT_EQ(Selection(), -1);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, -1);
  EXPECT_EQ(Panel(1), L"\t2 Webseite(n)");
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nc\r\n");

  // With nothing selected the key does nothing: the file is not written.
  fs::remove(ListFile());
  PressKeys({VK_DELETE});
  Pump();
  EXPECT_EQ(RowTexts(), Letters("ac"));
  EXPECT_FALSE(fs::exists(ListFile()));

  // With Shift it is not the delete key.
  fs::remove(ListFile());
  ClickRow(0);
  PressKeys({VK_SHIFT, VK_DELETE});
  Pump();
  EXPECT_EQ(RowTexts(), Letters("ac"));
  EXPECT_FALSE(fs::exists(ListFile()));
  EXPECT_TRUE(robot_.boxes.empty());
}

// A save that fails is reported as a failed add is, and the list on screen
// keeps the move or the edit.
TEST_F(WindowTest, AFailedSaveKeepsTheMoveOrEditOnScreenAndReportsIt) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::wstring> rows;
    int selected;
  };
  const Case cases[] = {
      {"Drag",
       [this] {
         const MouseDrag drag(OnScreen(RowMiddle(0)), OnScreen(Gap(2)));
         ASSERT_TRUE(PumpUntil(drag.held()));
         drag.Release();
         ASSERT_TRUE(PumpUntil(drag.done()));
       },
       Letters("bac"), 1},
      {"AltDown",
       [this] {
         ClickRow(0);
         PressKeys({VK_MENU, VK_DOWN});
         Pump();
       },
       Letters("bac"), 1},
      {"Edit",
       [this] {
         ClickRow(0);
         robot_.Answer(L"x");
         PressF2();
       },
       Letters("xbc"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    robot_.boxes.clear();
    Open("a\r\nb\r\nc\r\n");
    fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::remove);
    c.act();
    EXPECT_EQ(RowTexts(), c.rows);
    EXPECT_EQ(Selection(), c.selected);
    EXPECT_EQ(Panel(1), L"\t3 Webseite(n)");
    ASSERT_NO_FATAL_FAILURE(ExpectCreateErrorBox());
    EXPECT_TRUE(robot_.boxes[0].capture_free);
    EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nb\r\nc\r\n");
    fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST_F(WindowTest, AMillionEntriesOpenScrollAndSelect) {
  constexpr int kEntries = 1'000'000;
  std::string bytes;
  bytes.reserve(kEntries * 34u);
  for (int i = 0; i < kEntries; ++i)
    bytes += "http://www.example.com/" + std::to_string(i) + "\r\n";
  test::WriteBytes(ListFile(), bytes);

  const auto start = std::chrono::steady_clock::now();
  Open(std::nullopt);
  const auto took = std::chrono::steady_clock::now() - start;
  std::cout << "a million entries open in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
  EXPECT_LT(took, std::chrono::seconds(20));
  EXPECT_EQ(Rows(), kEntries);
  EXPECT_EQ(Panel(1), L"\t1000000 Webseite(n)");
  ClickRow(0);
  const auto moving = std::chrono::steady_clock::now();
  ::SendMessageW(List(), WM_KEYDOWN, VK_END, 0);
  ::UpdateWindow(List());
  const auto moved = std::chrono::steady_clock::now() - moving;
  std::cout << "the selection moves to the last of a million rows in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(moved).count() << " ms\n";
  EXPECT_LT(moved, std::chrono::seconds(1));
  EXPECT_TRUE(IsSelected(kEntries - 1));
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, kEntries - 1);

  // Typing looks through every entry: one that none starts with, then one
  // that all do, which wraps round to the first.
  for (const auto& [typed, row] : {std::pair{L'x', kEntries - 1}, std::pair{L'h', 0}}) {
    ::Sleep(600);  // a new search, not the continuation of the last
    const auto typing = std::chrono::steady_clock::now();
    Type(typed);
    const auto found = std::chrono::steady_clock::now() - typing;
    std::cout << "typing finds its row among a million entries in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(found).count() << " ms\n";
    EXPECT_LT(found, std::chrono::seconds(1));
    EXPECT_TRUE(IsSelected(row));
    EXPECT_EQ(window_->form().ListBox1.ItemIndex, row);
  }
}

// A move or an edit of one entry among a million saves the whole list, as an
// add does, and adds no work of the window's own that grows with the list:
// medians of five, against the same run's save (delete with nothing
// selected) and add. Measured once, at 96 dpi: the dpi changes nothing here.
TEST_F(WindowTest, AMillionEntriesMoveAndEditWithoutAStall) {
  if (const char* dpi = std::getenv("PIROLAN_DPI"); dpi != nullptr && std::atoi(dpi) != 96) {
    GTEST_SKIP() << "measured at 96 dpi";
  }
  constexpr int kEntries = 1'000'000;
  constexpr int kRuns = 5;
  std::string bytes;
  bytes.reserve(kEntries * 34u);
  for (int i = 0; i < kEntries; ++i)
    bytes += "http://www.example.com/" + std::to_string(i) + "\r\n";
  test::WriteBytes(ListFile(), bytes);
  Open(std::nullopt);
  ASSERT_EQ(Rows(), kEntries);

  using Clock = std::chrono::steady_clock;
  const auto median_ms = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  const auto time_ms = [](const std::function<void()>& act) {
    const auto start = Clock::now();
    act();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  struct Measure {
    const char* what;
    std::function<void(int run)> act;
    const char* baseline;  // nullptr: itself a baseline
  };
  const Measure measures[] = {
      {"save (delete with nothing selected)", [this](int) { Click(IDC_BITBTN2); }, nullptr},
      {"add",
       [this](int) {
         robot_.Answer(L"http://neu/");
         AddByButton();
       },
       nullptr},
      {"Alt+Down, Alt+Up at the first row",
       [this](int run) {
         PressKeys({VK_MENU, static_cast<WORD>(run % 2 == 0 ? VK_DOWN : VK_UP)});
         Pump();
       },
       "save (delete with nothing selected)"},
      {"Alt+Up, Alt+Down at the last row",
       [this](int run) {
         PressKeys({VK_MENU, static_cast<WORD>(run % 2 == 0 ? VK_UP : VK_DOWN)});
         Pump();
       },
       "save (delete with nothing selected)"},
      {"drop of a drag over three rows", nullptr, "save (delete with nothing selected)"},
      {"edit (F2)",
       [this](int run) {
         robot_.Answer(L"http://bearbeitet/" + std::to_wstring(run));
         PressF2();
       },
       "add"},
  };
  std::map<std::string, double> medians;
  std::cout << "a million entries, medians of " << kRuns << " (ms, ratio to the baseline):\n";
  for (const Measure& m : measures) {
    const std::string what = m.what;
    if (what.find("first row") != std::string::npos) ClickRow(0);
    if (what.find("drag") != std::string::npos) ::SendMessageW(List(), WM_KEYDOWN, VK_HOME, 0);
    if (what.find("last row") != std::string::npos) {
      ::SendMessageW(List(), WM_KEYDOWN, VK_END, 0);
      ASSERT_EQ(window_->form().ListBox1.ItemIndex, kEntries + kRuns - 1);
    }
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      if (m.act) {
        times.push_back(time_ms([&] { m.act(run); }));
        continue;
      }
      const int from = run % 2 == 0 ? 0 : 2;
      const MouseDrag drag(OnScreen(RowMiddle(from)), OnScreen(Gap(run % 2 == 0 ? 3 : 0)));
      ASSERT_TRUE(PumpUntil(drag.held()));
      times.push_back(time_ms([&] {
        drag.Release();
        ASSERT_TRUE(PumpUntil(drag.done()));
      }));
      EXPECT_EQ(window_->form().ListBox1.ItemIndex, run % 2 == 0 ? 2 : 0) << "dropped";
    }
    const double median = medians[what] = median_ms(times);
    std::cout << "  " << what << ": " << median;
    if (m.baseline != nullptr) {
      const double ratio = median / medians.at(m.baseline);
      std::cout << " (" << ratio << ")";
      EXPECT_LT(ratio, 2.0) << what;
    }
    std::cout << "\n";
  }
  EXPECT_TRUE(robot_.boxes.empty());
  EXPECT_EQ(robot_.unexpected, 0);
  EXPECT_EQ(Rows(), kEntries + kRuns);
}

TEST_F(WindowTest, AnotherMonitorsDpiScalesTheLayoutAndBack) {
  Open("a\r\n");
  const UINT start = Dpi();
  for (const UINT dpi : {144u, 120u, 240u, 192u, start}) {
    SCOPED_TRACE(dpi);
    RECT suggested{100, 50, 600, 500};
    ::SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    ::GetWindowRect(Main(), &frame);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 50);
    ExpectLayout(dpi);
    EXPECT_EQ(FontOf(Item(IDC_LABEL1)).lfHeight, -Scaled(13, dpi));
    EXPECT_EQ(FontOf(Item(IDC_BITBTN1)).lfHeight, -Scaled(11, dpi));
    int parts[2] = {};
    ::SendMessageW(Item(IDC_STATUSBAR1), SB_GETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    ExpectScaled(parts[0], kPanel0Width, dpi, "panel 0's right edge");
    const SIZE image =
        IconSize(reinterpret_cast<HICON>(::SendMessageW(Item(IDC_IMAGE1), STM_GETICON, 0, 0)));
    ExpectScaled(image.cx, 32, dpi, "Image1's picture");
    const RECT row = RowRect(0);
    EXPECT_EQ(row.bottom - row.top, FontCellHeight(List())) << "rows follow the font";
  }
}

// Where the icon file lacks a size, the globe is the next larger stored
// picture averaged down: each pixel the mean of what it covers, no pixel
// dropped or doubled.
TEST(Pictures, TheGlobeIsAveragedDownWhereTheIconLacksTheSize) {
  const HINSTANCE self = ::GetModuleHandleW(nullptr);
  // 40 and 80: the picture at 120 and 240 dpi; 20: a small icon at 120 dpi.
  for (const auto& [size, stored] : {std::pair{40, 48}, std::pair{80, 96}, std::pair{20, 24}}) {
    SCOPED_TRACE(size);
    const IconHandle scaled = LoadIconSized(self, IDI_PIROLAN, size);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(IconSize(scaled.get()).cx, size);
    const IconHandle original(static_cast<HICON>(
        ::LoadImageW(self, MAKEINTRESOURCEW(IDI_PIROLAN), IMAGE_ICON, stored, stored, 0)));
    const std::vector<std::uint32_t> want = OnWhite(original.get(), stored);
    const std::vector<std::uint32_t> got = OnWhite(scaled.get(), size);
    double worst = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::array<double, 3> mean = AreaMean(want, stored, size, x, y);
        for (int c = 0; c < 3; ++c) {
          const auto channel = got[static_cast<std::size_t>(y * size + x)] >> (8 * c) & 0xFF;
          worst = std::max(worst, std::abs(channel - mean[static_cast<std::size_t>(c)]));
        }
      }
    }
    EXPECT_LE(worst, 3.0);
  }
}

// The resources linked into this test are the program's own.
TEST(Resources, VersionRecordIsGermanWithTheProgramsNames) {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  std::vector<BYTE> data(::GetFileVersionInfoSizeW(path, &ignored));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(path, 0, static_cast<DWORD>(data.size()), data.data()));
  const auto value = [&](const wchar_t* name) {
    void* text = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040704E4\\") + name;
    if (!::VerQueryValueW(data.data(), key.c_str(), &text, &length)) return std::wstring(L"<none>");
    return std::wstring(static_cast<const wchar_t*>(text));
  };
  EXPECT_EQ(value(L"ProductName"), L"Pirolan");
  EXPECT_EQ(value(L"InternalName"), L"Pirolan");
  EXPECT_EQ(value(L"FileDescription"), L"Startseitenkonfigurator");
  EXPECT_EQ(value(L"FileVersion"), L"1.0.0.10");
  EXPECT_EQ(value(L"ProductVersion"), L"1.0.0.0");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x0000000Au);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0407);
  EXPECT_EQ(translation[1], 1252);
}

TEST(Resources, IconHasEightSizesAndThePicturesAre16Pixels) {
  const HMODULE self = ::GetModuleHandleW(nullptr);
  const HRSRC group = ::FindResourceW(self, MAKEINTRESOURCEW(IDI_PIROLAN), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  // A group icon directory: reserved, type, count, then 14-byte entries.
  const auto* dir = static_cast<const BYTE*>(::LockResource(::LoadResource(self, group)));
  const int count = dir[4] | dir[5] << 8;
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back(dir[6 + 14 * i] == 0 ? 256 : dir[6 + 14 * i]);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 72, 96, 128}));

  for (const int id : {IDB_ADD, IDB_DELETE, IDB_CREATE}) {
    const HANDLE bitmap =
        ::LoadImageW(self, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(bitmap, nullptr) << id;
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof header, &header);
    EXPECT_EQ(header.bmWidth, 16);
    EXPECT_EQ(header.bmHeight, 16);
    ::DeleteObject(bitmap);
  }
}

TEST(Resources, ManifestMakesTheProcessPerMonitorDpiAware) {
  using ContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user = ::GetModuleHandleW(L"user32.dll");
  const auto context = reinterpret_cast<ContextFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  ASSERT_TRUE(context != nullptr && awareness != nullptr);
  EXPECT_EQ(awareness(context()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// A site that refuses frames is marked at its row's end, in proportion to
// the row at every dpi; the selected entry's verdict is panel 0's text, whole
// in its tooltip.
TEST_F(WindowTest, RefusedSitesAreMarkedAndPanel0TellsTheVerdict) {
  const EventHandle answered = NewEvent();
  const HANDLE signal = answered.get();
  Open("http://deny.example/\r\nhttp://shown.example/\r\n",
       [signal](const std::string& url, std::stop_token) {
         FetchResult result{CheckFailure::None, 200, {}};
         if (url.find("deny") != std::string::npos) result.headers = {{"X-Frame-Options", "DENY"}};
         if (url.find("shown") != std::string::npos) ::SetEvent(signal);
         return result;
       });
  ASSERT_TRUE(PumpUntil(signal));
  PumpFor(std::chrono::milliseconds(200));
  ::UpdateWindow(List());
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  // The end of a row, inside the focus rectangle the focused row has.
  const auto end_of = [this](int row) {
    RECT r = RowRect(row);
    r.left = r.right - (r.bottom - r.top);
    ::InflateRect(&r, -1, -1);
    return r;
  };
  EXPECT_GT(Ink(end_of(0), window), 0) << "the refused site's mark";
  EXPECT_EQ(Ink(end_of(1), window), 0) << "no mark";
  // The mark's ink spans about two thirds of the row's height.
  const RECT mark = end_of(0);
  int top = mark.bottom;
  int bottom = mark.top;
  const WindowDC dc(List());
  for (int y = mark.top; y < mark.bottom; ++y) {
    for (int x = mark.left; x < mark.right; ++x) {
      if (::GetPixel(dc.get(), x, y) == window) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  const int height = RowRect(0).bottom - RowRect(0).top;
  EXPECT_NEAR(bottom - top, height * 2 / 3, 2) << "at " << Dpi() << " dpi";

  EXPECT_EQ(Panel(0), L"");
  ClickRow(0);
  const std::wstring verdict = W("Lässt sich nicht einbetten (X-Frame-Options: DENY)");
  EXPECT_EQ(Panel(0), verdict);
  std::wstring tip(256, L'\0');
  ::SendMessageW(Item(IDC_STATUSBAR1), SB_GETTIPTEXTW, MAKEWPARAM(0, 256),
                 reinterpret_cast<LPARAM>(tip.data()));
  EXPECT_EQ(tip.c_str(), verdict);
  ClickRow(1);
  EXPECT_EQ(Panel(0), W("Lässt sich einbetten"));
  EXPECT_EQ(Panel(1), L"\t2 Webseite(n)");
}

}  // namespace
}  // namespace pirolan::win32
