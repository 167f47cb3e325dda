#pragma once

// ListBox1 on Windows: a virtual list view (owner data), one column and no
// header, drawn and worked like a single-selection list box. It keeps no copy
// of the entries: it asks for a row's text when it draws the row and when a
// screen reader reads it (LVM_GETITEMTEXT, LVN_GETDISPINFO), so a million
// entries take no time to fill. A list box that holds its strings keeps them
// readable as well, but is far slower to fill (bench/list_bench.cpp).
//
// What is not a list box's way is undone here: a right-click neither selects
// nor focuses, a click below the rows selects the last row, Ctrl does not
// take the selection away, the one column always spans the list (no
// horizontal scrolling), and an empty list shows its focus rectangle. Typing
// finds an entry as type_to_find.h says, not by the list view's own search.
// Wine's list view clears an owner-data selection by visiting every row, on
// every click or arrow key; the one selected row is cleared first, so that it
// finds nothing to clear (bench/list_bench.cpp).
//
// A row is dragged to another place as in a drag list: the list view says
// when a press becomes a drag (LVN_BEGINDRAG); from then on the list holds
// the mouse, a line between two rows shows where the row will land, the list
// scrolls while the pointer is above or below it, and Escape, a lost capture
// or WM_CANCELMODE end the drag without a move. (MakeDragList takes list
// boxes only, and Wine's list view has no insertion mark.)

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "pirolan/stringlist.h"
#include "type_to_find.h"

namespace pirolan::win32 {

// A row's text: list entries are bytes in the system's code page.
std::wstring RowText(std::string_view entry);

// What the user does with the rows, for the window to act on.
class PageListEvents {
 public:
  // The entry at from was dragged so that it ends at row to.
  virtual void RowDropped(std::size_t from, std::size_t to) = 0;
  // A double click on row, -1 below the rows.
  virtual void RowDoubleClicked(int row) = 0;
  // A key pressed on the list (WM_KEYDOWN or WM_SYSKEYDOWN's key and data);
  // true when it is used up, so that the list does not act on it.
  virtual bool KeyPressed(WPARAM key, LPARAM data) = 0;
  // The row being drawn carries the mark of a site that refuses frames.
  virtual bool RowMarked(std::size_t /*row*/) { return false; }

 protected:
  ~PageListEvents() = default;
};

class PageList {
 public:
  // Takes over the list view of the window's layout, whose rows are entries.
  PageList(HWND list, const StringList& entries, PageListEvents& events);
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;
  ~PageList();

  [[nodiscard]] HWND hwnd() const { return list_; }

  // The number of rows is now the number of entries; false when the control
  // cannot take that many. A drag in progress ends.
  bool Refill();
  // The rows from first to last show their entries again.
  void RedrawRows(std::size_t first, std::size_t last) const;
  // The selected row, as the list's notifications have told it; -1 for none.
  [[nodiscard]] int Selection() const { return selection_; }
  // Selects row (-1: none); the focus rectangle goes with it.
  void Select(int row);
  void SetFont(HFONT font);

  // The list's notifications to its parent: true when handled, with the
  // answer in result.
  bool OnNotify(const NMHDR& header, LRESULT& result);
  void Draw(const DRAWITEMSTRUCT& draw) const;
  // Where the context menu opens from the keyboard, in client pixels: the
  // middle of the selected row, or of the row with the focus rectangle.
  [[nodiscard]] POINT KeyboardMenuPoint() const;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  bool OnDragMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  LRESULT OnLeftButton(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnKeyDown(WPARAM key, LPARAM data);
  void FindTyped(wchar_t typed);
  void OpenContextMenu(POINT at) const;
  void PaintEmptyFocus() const;
  // A click or key that selects another row, with the selected row cleared
  // first (see above).
  LRESULT MoveSelection(UINT message, WPARAM wparam, LPARAM lparam);
  void SetRowState(int row, UINT state, UINT mask) const;
  // The row under a point of the list, -1 for none.
  [[nodiscard]] int RowAt(POINT at) const;

  void BeginDrag();
  // The pointer is at this point of the list: the drop line follows it, and
  // the list scrolls while it is above or below the rows shown.
  void Track(POINT at);
  void Track();  // where the pointer is now
  // The gap between two rows nearest to y, among those shown: the row
  // dropped there comes before row gap.
  [[nodiscard]] int GapAt(int y) const;
  void ShowDrop(int gap);
  // Ends the drag without a move.
  void EndDrag();
  void Drop();
  void DrawDropLine(HDC dc, const RECT& row, std::size_t index) const;

  void FitColumn() const;
  [[nodiscard]] bool Empty() const { return entries_.Empty(); }

  HWND list_;
  const StringList& entries_;
  PageListEvents& events_;
  HFONT font_ = nullptr;
  int row_height_ = 0;
  int selection_ = -1;
  bool attached_ = false;
  // A drag: the row the left button went down on (-1: none, or already
  // dragged), the row being dragged (-1: no drag), the gap it would land in
  // (-1: none), and the rows per tick the list scrolls by (0: it does not).
  int pressed_ = -1;
  int dragged_ = -1;
  int drop_ = -1;
  int scrolling_ = 0;
  TypeToFind finder_;
};

}  // namespace pirolan::win32
