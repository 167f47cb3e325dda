#pragma once

// ListBox1 on Windows: a virtual list view (owner data), one column and no
// header, drawn and worked like a single-selection list box. It keeps no copy
// of the entries: it asks for a row's text when it draws the row, when a
// screen reader reads it (LVM_GETITEMTEXT, LVN_GETDISPINFO) and when the user
// types the start of an entry to find it (LVN_ODFINDITEM), so a million
// entries take no time to fill. A list box that holds its strings keeps them
// readable as well, but takes 19 s to fill with a million, a thousand times as
// long as the owner-data list box did (bench/list_bench.cpp).
//
// What is not a list box's way is undone here: a right-click neither selects
// nor focuses, a click below the rows selects the last row, Ctrl does not
// take the selection away, the one column always spans the list (no
// horizontal scrolling), and an empty list shows its focus rectangle.
// Wine's list view clears an owner-data selection by visiting every row (a
// second or more for a million, on every click or arrow key); the one
// selected row is cleared first, so that it finds nothing to clear.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "pirolan/stringlist.h"

namespace pirolan::win32 {

// A row's text: list entries are bytes in the system's code page.
std::wstring RowText(std::string_view entry);

class PageList {
 public:
  // Takes over the list view of the window's layout, whose rows are entries.
  PageList(HWND list, const StringList& entries);
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;
  ~PageList();

  [[nodiscard]] HWND hwnd() const { return list_; }

  // The number of rows is now the number of entries; false when the control
  // cannot take that many.
  bool Refill();
  // The selected row, as the list's notifications have told it; -1 for none.
  [[nodiscard]] int Selection() const { return selection_; }
  // Selects row (-1: none); the focus rectangle goes with it.
  void Select(int row);
  void SetFont(HFONT font);
  [[nodiscard]] int RowHeight() const { return row_height_; }

  // The list's notifications to its parent: true when handled, with the
  // answer in result.
  bool OnNotify(const NMHDR& header, LRESULT& result);
  void Draw(const DRAWITEMSTRUCT& draw) const;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // A click or key that selects another row, with the selected row cleared
  // first (see above).
  LRESULT MoveSelection(UINT message, WPARAM wparam, LPARAM lparam);
  void SetRowState(int row, UINT state, UINT mask) const;
  [[nodiscard]] int Find(const NMLVFINDITEMW& find) const;
  void FitColumn() const;
  [[nodiscard]] bool Empty() const { return entries_.Empty(); }

  HWND list_;
  const StringList& entries_;
  HFONT font_ = nullptr;
  int row_height_ = 0;
  int selection_ = -1;
  bool attached_ = false;
};

}  // namespace pirolan::win32
