// The real main window from its dialog resource, in a temporary program
// folder, driven by the messages a person's clicks and keys would send.

#include <windows.h>
#undef MessageBox

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "browser_sandbox.h"
#include "dialog_robot.h"
#include "handles.h"
#include "main_window.h"
#include "pirolan/error.h"
#include "pirolan/wide.h"
#include "platform.h"
#include "resource.h"
#include "testutil.h"

namespace pirolan::win32 {
namespace {

namespace fs = std::filesystem;
using test::DialogRobot;

// Form1's layout at 96 dpi, in client pixels.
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
// A dialog unit of Arial 8 pt is 1.5 pixels, so a pixel value can be missed by one.
constexpr int kTolerance = 1;

RECT ClientRectOf(HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); }

LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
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
  void Open(const std::optional<std::string>& bytes) {
    if (bytes) test::WriteBytes(ListFile(), *bytes);
    window_.emplace(::GetModuleHandleW(nullptr), Dir());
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
  int Rows() const { return static_cast<int>(::SendMessageW(List(), LB_GETCOUNT, 0, 0)); }
  int Selection() const { return static_cast<int>(::SendMessageW(List(), LB_GETCURSEL, 0, 0)); }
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
    ::SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  void MouseOnList(UINT down, UINT up, WPARAM keys, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(List(), down, keys, where);
    ::SendMessageW(List(), up, 0, where);
    Pump();
  }
  void ClickRow(int row) {
    const RECT r = RowRect(row);
    MouseOnList(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON,
                {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // A right click low in the list, below any row of these tests.
  void RightClickList() {
    RECT client{};
    ::GetClientRect(List(), &client);
    MouseOnList(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, {client.right / 2, client.bottom - 8});
  }

 public:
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
  // layout scaled to dpi.
  int LayoutDeviation(UINT dpi) const {
    int worst = 0;
    for (const Layout& want : kLayout) {
      const RECT got = ClientRectOf(Item(want.id));
      const int misses[] = {got.left - Scaled(want.x, dpi), got.top - Scaled(want.y, dpi),
                            got.right - got.left - Scaled(want.width, dpi),
                            got.bottom - got.top - Scaled(want.height, dpi)};
      for (const int miss : misses) worst = std::max(worst, std::abs(miss));
    }
    return worst;
  }

  test::TempDir dir_;
  std::optional<test::BrowserSandbox> browser_{std::in_place};
  DialogRobot robot_;
  std::optional<MainWindow> window_;
};

std::wstring W(const std::string& utf8) { return Wide(utf8); }

TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThem) {
  Open("");
  RECT client{};
  ::GetClientRect(Main(), &client);
  EXPECT_EQ(client.right, kClient.cx);
  EXPECT_EQ(client.bottom, kClient.cy);
  int worst = 0;
  for (const Layout& want : kLayout) {
    SCOPED_TRACE(want.name);
    const RECT got = ClientRectOf(Item(want.id));
    EXPECT_NEAR(got.left, want.x, kTolerance);
    EXPECT_NEAR(got.top, want.y, kTolerance);
    EXPECT_NEAR(got.right - got.left, want.width, kTolerance);
    EXPECT_NEAR(got.bottom - got.top, want.height, kTolerance);
  }
  worst = LayoutDeviation(96);
  std::cout << "largest layout deviation at 96 dpi: " << worst << " px\n";
  RecordProperty("largest_deviation_px", worst);
  // The picture sizes itself to the icon.
  const RECT image = ClientRectOf(Item(IDC_IMAGE1));
  EXPECT_EQ(image.right - image.left, 32);
  EXPECT_EQ(image.bottom - image.top, 32);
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
  struct Want {
    int id;
    const wchar_t* kind;
    const wchar_t* text;
    const wchar_t* face;
    LONG height;  // pixels, as a font's character height
    bool bold;
    bool italic;
  };
  const Want wants[] = {
      {IDC_LABEL1, L"Static", L"Pirolan 1.0", L"Arial", -13, true, true},
      {IDC_LABEL2, L"Static", L"Startseitenkonfigurator", L"Verdana", -11, false, false},
      {IDC_LISTBOX1, L"ListBox", L"", L"Arial", -11, false, false},
      {IDC_BITBTN1, L"Button", L"Hinzufügen", L"Arial", -11, false, false},
      {IDC_BITBTN2, L"Button", L"Löschen", L"Arial", -11, false, false},
      {IDC_BITBTN3, L"Button", L"Erstellen", L"Arial", -11, false, false},
      {IDC_STATUSBAR1, L"msctls_statusbar32", L"", L"Arial", -11, false, false},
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
    EXPECT_EQ(font.lfHeight, want.height);
    EXPECT_EQ(font.lfWeight >= FW_BOLD, want.bold);
    EXPECT_EQ(font.lfItalic != 0, want.italic);
  }

  const auto list_style = static_cast<DWORD>(::GetWindowLongW(List(), GWL_STYLE));
  EXPECT_EQ(list_style & (LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOTIFY),
            DWORD{LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOTIFY});
  EXPECT_EQ(list_style & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_HASSTRINGS), 0u);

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
  EXPECT_EQ(parts[0], 191);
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
  const WindowDC list_dc(List());
  const HDC dc = list_dc.get();
  const auto ink = [&](const RECT& r, COLORREF background) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.left + 60; ++x) n += ::GetPixel(dc, x, y) != background ? 1 : 0;
    }
    return n;
  };
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const RECT row1 = RowRect(1);
  EXPECT_GT(ink(RowRect(0), window), 10);
  EXPECT_EQ(::GetPixel(dc, row1.right - 4, (row1.top + row1.bottom) / 2), highlight);
  EXPECT_GT(ink(row1, highlight), 10);
  EXPECT_GT(ink(RowRect(2), window), 10);
  RECT below = RowRect(2);
  ::OffsetRect(&below, 0, below.bottom - below.top);
  EXPECT_EQ(ink(below, window), 0);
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

TEST_F(WindowTest, InputDialogAsksForTheAddressWithItsTexts) {
  Open("");
  robot_.Answer(std::nullopt);
  AddByButton();
  ASSERT_EQ(robot_.inputs.size(), 1u);
  const test::SeenInput& input = robot_.inputs[0];
  EXPECT_EQ(input.caption, L"Webseite hinzufügen");
  EXPECT_EQ(input.prompt,
            L"Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite "
            L"erscheinen soll");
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

TEST_P(TwinTest, AddToAReadOnlyListShowsTheRowThenTheCreateError) {
  Open("http://a/\r\n");
  fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::remove);
  robot_.Answer(L"http://b/");
  Add();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Panel(1), L"\t2 Webseite(n)");
  ASSERT_EQ(robot_.boxes.size(), 1u);
  EXPECT_EQ(robot_.boxes[0].caption, L"Pirolan 1.0");
  EXPECT_EQ(robot_.boxes[0].text, W("Datei \"" + ListFile() + "\" kann nicht erstellt werden. " +
                                    SystemErrorText(test::kAccessDenied) + "."));
  EXPECT_TRUE(robot_.boxes[0].stop_icon);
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
  ::SendMessageW(List(), WM_KEYDOWN, VK_END, 0);
  ::UpdateWindow(List());
  EXPECT_EQ(Selection(), kEntries - 1);
  EXPECT_EQ(window_->form().ListBox1.ItemIndex, kEntries - 1);
}

TEST_F(WindowTest, AnotherMonitorsDpiScalesTheLayoutAndBack) {
  Open("");
  const int at_96 = LayoutDeviation(96);
  for (const UINT dpi : {144u, 192u, 96u}) {
    SCOPED_TRACE(dpi);
    RECT suggested{100, 50, 600, 500};
    ::SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    ::GetClientRect(Main(), &client);
    EXPECT_NEAR(client.right, Scaled(kClient.cx, dpi), 1);
    EXPECT_NEAR(client.bottom, Scaled(kClient.cy, dpi), 1);
    RECT frame{};
    ::GetWindowRect(Main(), &frame);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 50);
    // Scaling keeps the 96 dpi misses, grown by the factor, plus rounding.
    EXPECT_LE(LayoutDeviation(dpi), Scaled(at_96, dpi) + 1);
    EXPECT_EQ(FontOf(Item(IDC_LABEL1)).lfHeight, -Scaled(13, dpi));
    EXPECT_EQ(FontOf(Item(IDC_BITBTN1)).lfHeight, -Scaled(11, dpi));
    int parts[2] = {};
    ::SendMessageW(Item(IDC_STATUSBAR1), SB_GETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    EXPECT_EQ(parts[0], Scaled(191, dpi));
    const RECT image = ClientRectOf(Item(IDC_IMAGE1));
    EXPECT_EQ(image.right - image.left, Scaled(32, dpi));
  }
  EXPECT_EQ(LayoutDeviation(96), at_96) << "back at 96 dpi, back on the same pixels";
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

}  // namespace
}  // namespace pirolan::win32
