// The Windows list with a million entries, each measure a median of a few
// runs on fresh controls in a shown window, with its ratio to a baseline
// measured in the same run:
//  - fill until the first rows are painted, and empty again: the owner-data
//    list box that keeps no text (the baseline), a list box that keeps every
//    row's text (LB_INITSTORAGE, LB_ADDSTRING) and ListBox1's virtual list
//    view, which keeps none but hands it out;
//  - move the selection from the first row to the last and back (End, Home):
//    the owner-data list box (baseline), the list view left to itself, and
//    ListBox1's list view, which clears its one selected row first;
//  - type a letter no entry can be found by: converting each entry at the
//    places typing looks at (its start, its name behind the scheme and
//    "www.") and comparing (baseline), against ListBox1's search, which
//    compares bytes.
// Run by bench/list_bench.sh under Wine:   list_bench.exe [entries] [runs]
//
// What it showed when last run (Wine 8.0, Debian 12; a million entries,
// medians of 3 runs, on a machine busy with other builds, so that only the
// ratios count), as the ratio to each measure's baseline:
//  - fill until painted: the list box keeping the text 799, ListBox1 5.8;
//  - empty a full list: the list box keeping the text 266, ListBox1 2.4;
//  - End and Home: the list view left to itself 69, ListBox1 0.76;
//  - a letter no entry is found by: ListBox1 0.15.
// page_list.h says why ListBox1 is built so.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "page_list.h"
#include "pirolan/stringlist.h"
#include "type_to_find.h"

namespace {

using Clock = std::chrono::steady_clock;
using pirolan::StringList;
using pirolan::win32::PageList;
using pirolan::win32::RowText;

constexpr int kWidth = 305;
constexpr int kHeight = 129;
constexpr int kRowHeight = 12;
constexpr int kListId = 1;
constexpr wchar_t kParentClass[] = L"ListBenchParent";

const StringList* g_entries = nullptr;
PageList* g_page_list = nullptr;  // the list view under measure, if it is ListBox1's

// ListBox1's events go nowhere here.
class NoEvents final : public pirolan::win32::PageListEvents {
 public:
  void RowDropped(std::size_t /*from*/, std::size_t /*to*/) override {}
  void RowDoubleClicked(int /*row*/) override {}
  bool KeyPressed(WPARAM /*key*/, LPARAM /*data*/) override { return false; }
};
NoEvents g_no_events;

void DrawRow(const DRAWITEMSTRUCT& draw) {
  if (draw.itemID >= g_entries->Count()) return;
  const std::wstring text = RowText((*g_entries)[draw.itemID]);
  ::ExtTextOutW(draw.hDC, draw.rcItem.left + 2, draw.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                &draw.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// The parent, as the main window is one: rows drawn, the list view answered.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = kRowHeight;
      return TRUE;
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (g_page_list != nullptr) {
        g_page_list->Draw(draw);
      } else {
        DrawRow(draw);
      }
      return TRUE;
    }
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (g_page_list != nullptr) g_page_list->OnNotify(*reinterpret_cast<NMHDR*>(lparam), result);
      return result;
    }
    default:
      return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr DWORD kListBoxStyle = LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL;
constexpr DWORD kListViewStyle = LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDATA |
                                 LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// A shown window with one list control; ListBox1's way when page_list.
class Window {
 public:
  Window(const wchar_t* list_class, DWORD style, bool page_list) {
    parent_ = ::CreateWindowW(kParentClass, L"list bench", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40,
                              kHeight + 60, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, list_class, L"", style | WS_CHILD | WS_VISIBLE, 8,
                              8, kWidth, kHeight, parent_, reinterpret_cast<HMENU>(kListId),
                              ::GetModuleHandleW(nullptr), nullptr);
    if (page_list) {
      page_.emplace(list_, *g_entries, g_no_events);
      g_page_list = &*page_;
    } else if (std::wstring(list_class) == WC_LISTVIEWW) {
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH;
      column.cx = kWidth - 24;
      ::SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
    ::ShowWindow(parent_, SW_SHOWNORMAL);
    ::UpdateWindow(parent_);
    ::SetFocus(list_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    ::DestroyWindow(parent_);
    g_page_list = nullptr;
  }
  [[nodiscard]] HWND list() const { return list_; }
  [[nodiscard]] PageList* page() { return page_ ? &*page_ : nullptr; }
  void Paint() const {
    ::InvalidateRect(list_, nullptr, TRUE);
    ::UpdateWindow(list_);
  }

 private:
  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  std::optional<PageList> page_;
};

struct Candidate {
  const char* name;
  const wchar_t* list_class;
  DWORD style;
  bool page_list;
  std::function<void(Window&)> fill;
  std::function<void(Window&)> empty;
};

void FillStrings(Window& w) {
  const HWND h = w.list();
  ::SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(h, LB_INITSTORAGE, g_entries->Count(),
                 static_cast<LPARAM>(g_entries->TextSize() * sizeof(wchar_t)));
  for (std::size_t i = 0; i < g_entries->Count(); ++i) {
    ::SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText((*g_entries)[i]).c_str()));
  }
  ::SendMessageW(h, WM_SETREDRAW, TRUE, 0);
}

void SetCount(Window& w, std::size_t count) {
  if (w.page() != nullptr) {
    w.page()->Refill();
  } else {
    ::SendMessageW(w.list(), LVM_SETITEMCOUNT, count, 0);
  }
}

const Candidate kNoDataListBox{
    "owner-data list box (baseline)",
    L"ListBox",
    kListBoxStyle | LBS_NODATA,
    false,
    [](Window& w) { ::SendMessageW(w.list(), LB_SETCOUNT, g_entries->Count(), 0); },
    [](Window& w) { ::SendMessageW(w.list(), LB_RESETCONTENT, 0, 0); }};

// Prints one measure of each candidate: its median and its ratio to the first's.
void Table(const char* measure, const std::vector<Candidate>& candidates, int runs,
           const std::function<double(const Candidate&)>& once) {
  std::printf("\n%s, medians of %d runs\n%-42s %12s %8s\n", measure, runs, "list", "ms", "ratio");
  double baseline = 0;
  for (const Candidate& c : candidates) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(once(c));
    const double median = Median(times);
    if (baseline == 0) baseline = median;
    std::printf("%-42s %12.2f %8.2f\n", c.name, median, median / baseline);
    std::fflush(stdout);
  }
}

// A letter typed, answered the straightforward way: each entry converted
// where typing looks at it, then compared without regard to case.
int ConvertingFind(const std::wstring& wanted) {
  for (std::size_t row = 0; row < g_entries->Count(); ++row) {
    const std::string_view entry = (*g_entries)[row];
    const pirolan::NamePlaces places = pirolan::FindNamePlaces(entry);
    for (std::size_t i = 0; i < places.count; ++i) {
      const std::wstring text = RowText(entry.substr(places.at[i], wanted.size() * 4));
      if (text.size() >= wanted.size() &&
          ::CompareStringOrdinal(text.data(), static_cast<int>(wanted.size()), wanted.data(),
                                 static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL) {
        return static_cast<int>(row);
      }
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kParentClass;
  ::RegisterClassW(&wc);

  StringList list;
  for (std::size_t i = 0; i < entries; ++i) list.Add("http://www.example.com/" + std::to_string(i));
  g_entries = &list;
  std::printf("%zu entries of about 30 characters\n", entries);

  Table("fill until painted",
        {kNoDataListBox,
         {"list box keeping the text, LB_INITSTORAGE",
          L"ListBox",
          kListBoxStyle | LBS_HASSTRINGS,
          false,
          FillStrings,
          {}},
         {"ListBox1: virtual list view",
          WC_LISTVIEWW,
          kListViewStyle,
          true,
          [](Window& w) { SetCount(w, g_entries->Count()); },
          {}}},
        runs, [](const Candidate& c) {
          Window w(c.list_class, c.style, c.page_list);
          const auto start = Clock::now();
          c.fill(w);
          w.Paint();
          return Ms(Clock::now() - start);
        });

  Table("empty a full list",
        {kNoDataListBox,
         {"list box keeping the text, LB_INITSTORAGE", L"ListBox", kListBoxStyle | LBS_HASSTRINGS,
          false, FillStrings, [](Window& w) { ::SendMessageW(w.list(), LB_RESETCONTENT, 0, 0); }},
         {"ListBox1: virtual list view", WC_LISTVIEWW, kListViewStyle, true,
          [](Window& w) { SetCount(w, g_entries->Count()); },
          [](Window& w) { ::SendMessageW(w.list(), LVM_SETITEMCOUNT, 0, 0); }}},
        runs, [](const Candidate& c) {
          Window w(c.list_class, c.style, c.page_list);
          c.fill(w);
          w.Paint();
          const auto start = Clock::now();
          c.empty(w);
          w.Paint();
          return Ms(Clock::now() - start);
        });

  const auto fill_view = [](Window& w) { SetCount(w, g_entries->Count()); };
  Table("select the first row, then End and Home",
        {kNoDataListBox,
         {"virtual list view left to itself", WC_LISTVIEWW, kListViewStyle, false, fill_view, {}},
         {"ListBox1: clears its selected row first",
          WC_LISTVIEWW,
          kListViewStyle,
          true,
          fill_view,
          {}}},
        runs, [](const Candidate& c) {
          Window w(c.list_class, c.style, c.page_list);
          c.fill(w);
          ::SendMessageW(w.list(), WM_KEYDOWN, VK_HOME, 0);
          w.Paint();
          const auto start = Clock::now();
          for (const int key : {VK_END, VK_HOME}) {
            ::SendMessageW(w.list(), WM_KEYDOWN, static_cast<WPARAM>(key), 0);
            ::UpdateWindow(w.list());
          }
          return Ms(Clock::now() - start);
        });

  Table("a letter no entry is found by",
        {{"converting at each place (baseline)", WC_LISTVIEWW, kListViewStyle, true, fill_view, {}},
         {"ListBox1: comparing bytes", WC_LISTVIEWW, kListViewStyle, true, fill_view, {}}},
        runs, [](const Candidate& c) {
          Window w(c.list_class, c.style, c.page_list);
          c.fill(w);
          const bool baseline = std::string(c.name).find("baseline") != std::string::npos;
          const auto start = Clock::now();
          int found = 0;
          if (baseline) {
            found = ConvertingFind(L"X");
          } else {
            ::SendMessageW(w.list(), WM_CHAR, L'x', 1);
            found = w.page()->Selection();
          }
          const double ms = Ms(Clock::now() - start);
          if (found != -1) std::printf("  (found %d?)\n", found);
          return ms;
        });
  return 0;
}
