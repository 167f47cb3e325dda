// The Windows list of a million entries: how long filling it takes until its
// first rows are painted, and emptying it again, for the two lists that keep
// their rows' text where a screen reader can ask for it, against the
// owner-data list box that keeps none (the baseline). Medians of a few runs,
// each run on a fresh control in a shown window; prints a table with ratios.
//   list_bench.exe [entries] [runs]

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pirolan/stringlist.h"
#include "pirolan/wide.h"

namespace {

using Clock = std::chrono::steady_clock;
using pirolan::StringList;

constexpr int kWidth = 305;
constexpr int kHeight = 129;
constexpr int kListId = 1;

const StringList* g_entries = nullptr;
std::wstring g_text;  // the row text handed out last

const std::wstring& RowText(std::size_t row) {
  g_text = pirolan::win32::Wide((*g_entries)[row], 1252);
  return g_text;
}

// The parent: draws owner-drawn rows and answers the list view's questions.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = 12;
      return TRUE;
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (draw.itemID == static_cast<UINT>(-1)) return TRUE;
      const std::wstring& text = RowText(draw.itemID);
      ::ExtTextOutW(draw.hDC, draw.rcItem.left + 2, draw.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                    &draw.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->code == LVN_GETDISPINFOW) {
        auto& item = reinterpret_cast<NMLVDISPINFOW*>(lparam)->item;
        if ((item.mask & LVIF_TEXT) != 0 && item.cchTextMax > 0) {
          const std::wstring& text = RowText(static_cast<std::size_t>(item.iItem));
          const std::size_t n =
              std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
          std::copy_n(text.c_str(), n, item.pszText);
          item.pszText[n] = L'\0';
        }
      }
      return 0;
    }
    default:
      return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

struct Candidate {
  const char* name;
  const wchar_t* window_class;
  DWORD style;
  std::function<void(HWND, const StringList&)> fill;
  std::function<void(HWND)> empty;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::size_t PrivateBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ::GlobalMemoryStatusEx(&status);
  return static_cast<std::size_t>(status.ullTotalVirtual - status.ullAvailVirtual);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ListBenchParent";
  ::RegisterClassW(&wc);

  StringList list;
  for (std::size_t i = 0; i < entries; ++i) list.Add("http://www.example.com/" + std::to_string(i));
  g_entries = &list;

  const std::vector<Candidate> candidates = {
      {"owner-data list box (baseline)", L"ListBox",
       LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL,
       [](HWND h, const StringList& l) { ::SendMessageW(h, LB_SETCOUNT, l.Count(), 0); },
       [](HWND h) { ::SendMessageW(h, LB_RESETCONTENT, 0, 0); }},
      {"string list box, LB_INITSTORAGE", L"ListBox",
       LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL,
       [](HWND h, const StringList& l) {
         ::SendMessageW(h, WM_SETREDRAW, FALSE, 0);
         ::SendMessageW(h, LB_INITSTORAGE, l.Count(), l.TextSize() * sizeof(wchar_t));
         for (std::size_t i = 0; i < l.Count(); ++i) {
           ::SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(i).c_str()));
         }
         ::SendMessageW(h, WM_SETREDRAW, TRUE, 0);
       },
       [](HWND h) { ::SendMessageW(h, LB_RESETCONTENT, 0, 0); }},
      {"virtual list view, one column", WC_LISTVIEWW,
       LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SINGLESEL |
           LVS_SHOWSELALWAYS,
       [](HWND h, const StringList& l) { ::SendMessageW(h, LVM_SETITEMCOUNT, l.Count(), 0); },
       [](HWND h) { ::SendMessageW(h, LVM_SETITEMCOUNT, 0, 0); }},
  };

  std::printf("%zu entries, medians of %d runs, each fill until the rows are painted\n", entries,
              runs);
  std::printf("%-34s %10s %8s %10s %8s %10s\n", "list", "fill ms", "ratio", "empty ms", "ratio",
              "memory MB");
  double base_fill = 0;
  double base_empty = 0;
  for (const Candidate& c : candidates) {
    std::vector<double> fills;
    std::vector<double> empties;
    double memory = 0;
    for (int run = 0; run < runs; ++run) {
      const HWND parent =
          ::CreateWindowW(L"ListBenchParent", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40,
                          kHeight + 60, nullptr, nullptr, wc.hInstance, nullptr);
      const HWND h = ::CreateWindowExW(
          WS_EX_CLIENTEDGE, c.window_class, L"", c.style | WS_CHILD | WS_VISIBLE, 8, 8, kWidth,
          kHeight, parent, reinterpret_cast<HMENU>(kListId), wc.hInstance, nullptr);
      if (c.window_class == std::wstring(WC_LISTVIEWW)) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = kWidth - 24;
        ::SendMessageW(h, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
      }
      ::ShowWindow(parent, SW_SHOWNORMAL);
      ::UpdateWindow(parent);
      const std::size_t before = PrivateBytes();
      auto start = Clock::now();
      c.fill(h, list);
      ::InvalidateRect(h, nullptr, TRUE);
      ::UpdateWindow(h);
      fills.push_back(Ms(Clock::now() - start));
      memory = static_cast<double>(PrivateBytes() - before) / 1e6;
      start = Clock::now();
      c.empty(h);
      ::UpdateWindow(h);
      empties.push_back(Ms(Clock::now() - start));
      ::DestroyWindow(parent);
    }
    const double fill = Median(fills);
    const double empty = Median(empties);
    if (base_fill == 0) {
      base_fill = fill;
      base_empty = empty;
    }
    std::printf("%-34s %10.2f %8.1f %10.2f %8.1f %10.1f\n", c.name, fill, fill / base_fill, empty,
                empty / base_empty, memory);
  }
  return 0;
}
