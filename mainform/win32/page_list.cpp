#include "page_list.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "handles.h"
#include "message.h"
#include "pirolan/wide.h"
#include "row_mark.h"
#include "scaling.h"

namespace pirolan::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kRowIndent = 2;
// The list view's own timers have ids made from addresses.
constexpr UINT_PTR kScrollTimer = 0x5052;
constexpr UINT kScrollMs = 60;
// A character takes at most this many bytes in any system code page.
constexpr std::size_t kMaxCharBytes = 4;

char16_t Upper(wchar_t c) {
  ::CharUpperBuffW(&c, 1);
  return static_cast<char16_t>(c);
}

// Each byte's character in the system's code page, in upper case, when the
// code page has one byte per character: typing to find then compares bytes
// with no conversion per entry (bench/list_bench.cpp measures both ways).
const std::optional<UpperBytes>& UpperBytesOfCodePage() {
  static const std::optional<UpperBytes> table = []() -> std::optional<UpperBytes> {
    CPINFO info{};
    if (!::GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return std::nullopt;
    UpperBytes upper{};
    for (std::size_t b = 0; b < upper.size(); ++b) {
      const char byte = static_cast<char>(b);
      const std::wstring c = RowText(std::string_view(&byte, 1));
      upper[b] = Upper(c.size() == 1 ? c[0] : L'\0');
    }
    return upper;
  }();
  return table;
}

// Whether the entry can be found by wanted (in upper case): at its start or
// at its name (see type_to_find.h), letter case aside.
bool Matches(std::string_view entry, std::u16string_view wanted) {
  if (const auto& upper = UpperBytesOfCodePage()) return NameBeginsWith(entry, wanted, *upper);
  const NamePlaces places = FindNamePlaces(entry);
  for (std::size_t i = 0; i < places.count; ++i) {
    // Only as much of the entry as can hold the wanted characters is converted.
    const std::wstring text = RowText(entry.substr(places.at[i], wanted.size() * kMaxCharBytes));
    if (text.size() >= wanted.size() &&
        std::equal(wanted.begin(), wanted.end(), text.begin(),
                   [](char16_t w, wchar_t c) { return w == Upper(c); })) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::wstring RowText(std::string_view entry) { return Wide(entry, CP_ACP); }

PageList::PageList(HWND list, const StringList& entries, PageListEvents& events)
    : list_(list), entries_(entries), events_(events), finder_(::GetDoubleClickTime()) {
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  ::SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  FitColumn();
  attached_ = ::SetWindowSubclass(list_, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

PageList::~PageList() {
  if (attached_) ::RemoveWindowSubclass(list_, Subclass, kSubclassId);
}

bool PageList::Refill() {
  EndDrag();
  return ::SendMessageW(list_, LVM_SETITEMCOUNT, entries_.Count(), LVSICF_NOSCROLL) != 0;
}

void PageList::RedrawRows(std::size_t first, std::size_t last) const {
  ::SendMessageW(list_, LVM_REDRAWITEMS, first, static_cast<LPARAM>(last));
}

void PageList::SetRowState(int row, UINT state, UINT mask) const {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void PageList::Select(int row) {
  // Only the selected row: clearing all rows at once visits every one.
  if (selection_ >= 0) SetRowState(selection_, 0, LVIS_SELECTED);
  if (Empty()) return;
  // As a list box keeps its caret: on the row, or where it was, or on the first.
  int focus = row;
  if (focus < 0) {
    focus = static_cast<int>(
        ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  focus = std::clamp(focus, 0, static_cast<int>(entries_.Count()) - 1);
  SetRowState(focus, LVIS_FOCUSED | (row >= 0 ? LVIS_SELECTED : 0u), LVIS_FOCUSED | LVIS_SELECTED);
  if (row >= 0) ::SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

LRESULT PageList::MoveSelection(UINT message, WPARAM wparam, LPARAM lparam) {
  const int before = selection_;
  if (before >= 0) SetRowState(before, 0, LVIS_SELECTED);
  const LRESULT result = ::DefSubclassProc(list_, message, wparam, lparam);
  // Nothing taken (a key at the list's end, a letter no entry starts with):
  // the row stays selected.
  if (selection_ < 0 && before >= 0 && static_cast<std::size_t>(before) < entries_.Count()) {
    SetRowState(before, LVIS_SELECTED, LVIS_SELECTED);
  }
  return result;
}

void PageList::SetFont(HFONT font) {
  font_ = font;
  row_height_ = FontHeight(font);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool PageList::OnNotify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_BEGINDRAG:
      BeginDrag();
      result = 0;
      return true;
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
      if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0 &&
          item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < entries_.Count()) {
        const std::wstring text = RowText(entries_[static_cast<std::size_t>(item.iItem)]);
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
        std::copy_n(text.data(), n, item.pszText);
        item.pszText[n] = L'\0';
      }
      result = 0;
      return true;
    }
    case LVN_ITEMCHANGED: {
      // Asking the control which row is selected walks every row before it
      // (a million, at the end of a long list); its notifications tell.
      const auto& changed = *reinterpret_cast<const NMLISTVIEW*>(&header);
      if ((changed.uChanged & LVIF_STATE) != 0) {
        const bool now = (changed.uNewState & LVIS_SELECTED) != 0;
        const bool was = (changed.uOldState & LVIS_SELECTED) != 0;
        if (now && changed.iItem >= 0) {
          selection_ = changed.iItem;
        } else if (was && !now && (changed.iItem < 0 || changed.iItem == selection_)) {
          selection_ = -1;
        }
      }
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

void PageList::Draw(const DRAWITEMSTRUCT& draw) const {
  if (draw.itemID >= entries_.Count()) return;
  const HDC dc = draw.hDC;
  const RECT& rect = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const std::wstring text = RowText(entries_[draw.itemID]);
  const Selected font(dc, font_);
  const COLORREF ink = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetTextColor(dc, ink);
  // A marked row's text leaves room for the mark at its end.
  const bool marked = events_.RowMarked(draw.itemID);
  RECT room = rect;
  if (marked) room.right = std::max(room.left, room.right - MarkRoom(rect.bottom - rect.top));
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::ExtTextOutW(dc, rect.left + kRowIndent, rect.top, ETO_CLIPPED, &room, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
  if (marked) DrawMark(dc, rect, ink);
  if ((draw.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &rect);
  if (drop_ >= 0) DrawDropLine(dc, rect, draw.itemID);
}

// A bar across the list with a short upright stroke at each end, centred on
// the gap; each row draws the part that falls on it. At the first and last
// gap the bar stays inside the rows.
void PageList::DrawDropLine(HDC dc, const RECT& row, std::size_t index) const {
  const int height = row.bottom - row.top;
  const int thick = std::max(2, height / 6);
  const int rows_top = row.top - static_cast<int>(index) * height;
  const int rows_bottom = rows_top + static_cast<int>(entries_.Count()) * height;
  const int y = std::clamp(rows_top + drop_ * height, rows_top + thick / 2,
                           rows_bottom - (thick - thick / 2));
  // The row may reach under the vertical scroll bar.
  RECT client{};
  ::GetClientRect(list_, &client);
  const int right = std::min(row.right, client.right);
  const int bar = y - thick / 2;
  const std::array<RECT, 3> parts = {{
      {row.left, bar, right, bar + thick},
      {row.left, y - 2 * thick, row.left + thick, y + 2 * thick},
      {right - thick, y - 2 * thick, right, y + 2 * thick},
  }};
  for (const RECT& part : parts) {
    RECT on_row{};
    if (::IntersectRect(&on_row, &part, &row)) {
      ::FillRect(dc, &on_row, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
}

int PageList::RowAt(POINT at) const {
  LVHITTESTINFO hit{};
  hit.pt = at;
  const auto row =
      static_cast<int>(::SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return row >= 0 && static_cast<std::size_t>(row) < entries_.Count() ? row : -1;
}

void PageList::BeginDrag() {
  if (pressed_ < 0 || static_cast<std::size_t>(pressed_) >= entries_.Count()) return;
  dragged_ = std::exchange(pressed_, -1);  // one drag per press
  ::SetCapture(list_);
  Track();
}

void PageList::Track() {
  POINT at{};
  ::GetCursorPos(&at);
  ::ScreenToClient(list_, &at);
  Track(at);
}

void PageList::Track(POINT at) {
  RECT client{};
  ::GetClientRect(list_, &client);
  const int scrolling = at.y < client.top ? -1 : at.y >= client.bottom ? 1 : 0;
  if (scrolling != scrolling_) {
    if (scrolling != 0) {
      ::SetTimer(list_, kScrollTimer, kScrollMs, nullptr);
    } else {
      ::KillTimer(list_, kScrollTimer);
    }
    scrolling_ = scrolling;
  }
  ShowDrop(GapAt(std::clamp(at.y, client.top, client.bottom - 1)));
}

int PageList::GapAt(int y) const {
  RECT first{};
  first.left = LVIR_BOUNDS;
  if (Empty() || ::SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) == 0) {
    return -1;
  }
  const int height = std::max(1, static_cast<int>(first.bottom - first.top));
  const auto top = static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
  const auto shown = static_cast<int>(::SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  const int count = static_cast<int>(entries_.Count());
  // The rows above the first one shown lie above the list: first.top <= y.
  const int nearest = (y - first.top + height / 2) / height;
  return std::clamp(nearest, top, std::min(count, top + std::max(shown, 1)));
}

void PageList::ShowDrop(int gap) {
  if (gap == drop_) return;
  // The line lies on the rows either side of its gap.
  const auto around = [this](int g) {
    const int last = static_cast<int>(entries_.Count()) - 1;
    if (g >= 0)
      RedrawRows(static_cast<std::size_t>(std::clamp(g - 1, 0, last)),
                 static_cast<std::size_t>(std::min(g, last)));
  };
  around(drop_);
  drop_ = gap;
  around(drop_);
}

void PageList::EndDrag() {
  if (dragged_ < 0) return;
  dragged_ = -1;  // first: releasing the capture comes back as WM_CAPTURECHANGED
  ShowDrop(-1);
  ::KillTimer(list_, kScrollTimer);
  scrolling_ = 0;
  if (::GetCapture() == list_) ::ReleaseCapture();
}

void PageList::Drop() {
  const int from = dragged_;
  const int gap = drop_;
  EndDrag();
  if (from < 0 || gap < 0) return;
  events_.RowDropped(static_cast<std::size_t>(from),
                     static_cast<std::size_t>(gap <= from ? gap : gap - 1));
}

void PageList::FitColumn() const {
  RECT client{};
  ::GetClientRect(list_, &client);
  ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(client.right, 0));
}

LRESULT CALLBACK PageList::Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR self) {
  auto* list = FromParam<PageList*>(self);
  if (list == nullptr || list->list_ != hwnd)
    return ::DefSubclassProc(hwnd, message, wparam, lparam);
  return list->OnMessage(message, wparam, lparam);
}

LRESULT PageList::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (dragged_ >= 0 && OnDragMessage(message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return 0;  // a list box leaves selection and focus alone
    case WM_RBUTTONUP:
      OpenContextMenu({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLeftButton(message, wparam, lparam);
    case WM_SYSKEYDOWN:
      if (events_.KeyPressed(wparam, lparam)) {
        // The system still sees it, so that letting go of Alt afterwards does
        // not open the window menu.
        return ::DefWindowProcW(list_, message, wparam, lparam);
      }
      break;
    case WM_KEYDOWN:
      return OnKeyDown(wparam, lparam);
    case WM_CHAR:
      // Control characters (Backspace, Enter, Escape) find nothing.
      if (wparam >= L' ') {
        FindTyped(static_cast<wchar_t>(wparam));
        return 0;
      }
      break;
    case WM_SIZE:
      result = ::DefSubclassProc(list_, message, wparam, lparam);
      FitColumn();
      return result;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (Empty()) ::InvalidateRect(list_, nullptr, TRUE);
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(list_, Subclass, kSubclassId);
      attached_ = false;
      break;
    case WM_PAINT:
      if (Empty() && ::GetFocus() == list_ && wparam == 0) {
        PaintEmptyFocus();
        return 0;
      }
      break;
    default:
      break;
  }
  return ::DefSubclassProc(list_, message, wparam, lparam);
}

// While a row is dragged: the mouse moves the drop line, the scroll timer
// scrolls, Escape and a lost capture end the drag, and no other key reaches
// the rows. True when the message is used up, with its result.
bool PageList::OnDragMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_MOUSEMOVE:
      Track({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return true;
    case WM_LBUTTONUP:
      Track({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      ::DefSubclassProc(list_, message, wparam, lparam);  // the list ends its click
      Drop();
      return true;
    case WM_TIMER:
      if (wparam != kScrollTimer) return false;
      ::SendMessageW(list_, LVM_SCROLL, 0, static_cast<LPARAM>(scrolling_) * row_height_);
      Track();
      return true;
    case WM_GETDLGCODE:  // Escape comes to the list, not to the dialog
      result = ::DefSubclassProc(list_, message, wparam, lparam) | DLGC_WANTALLKEYS;
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      if (message == WM_KEYDOWN && wparam == VK_ESCAPE) EndDrag();
      return true;
    case WM_CANCELMODE:
      EndDrag();
      return false;
    case WM_CAPTURECHANGED:
      if (FromParam<HWND>(lparam) != list_) EndDrag();
      return false;
    default:
      return false;
  }
}

// A click below the rows takes the nearest row, the last, as in a list box;
// Ctrl takes no selection away; only a row itself is dragged or edited.
LRESULT PageList::OnLeftButton(UINT message, WPARAM wparam, LPARAM lparam) {
  wparam &= ~static_cast<WPARAM>(MK_CONTROL);
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const int row = RowAt(at);
  RECT last{};
  last.left = LVIR_BOUNDS;
  if (!Empty() && row < 0 &&
      ::SendMessageW(list_, LVM_GETITEMRECT, entries_.Count() - 1,
                     reinterpret_cast<LPARAM>(&last)) != 0 &&
      at.y >= last.bottom) {
    lparam = MAKELPARAM(at.x, (last.top + last.bottom) / 2);
  }
  pressed_ = message == WM_LBUTTONDOWN ? row : -1;
  const LRESULT result = MoveSelection(message, wparam, lparam);
  if (message == WM_LBUTTONDBLCLK) events_.RowDoubleClicked(row);
  return result;
}

LRESULT PageList::OnKeyDown(WPARAM key, LPARAM data) {
  if (events_.KeyPressed(key, data)) return 0;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_SPACE:
      return MoveSelection(WM_KEYDOWN, key, data);
    default:
      return ::DefSubclassProc(list_, WM_KEYDOWN, key, data);
  }
}

void PageList::FindTyped(wchar_t typed) {
  const int row = finder_.Type(
      Upper(typed), static_cast<unsigned>(::GetMessageTime()), entries_.Count(), selection_,
      [this](std::size_t at, std::u16string_view wanted) { return Matches(entries_[at], wanted); });
  if (row >= 0 && row != selection_) Select(row);
}

// The context menu of a right click, as the list's parent opens it for the
// menu key: WM_CONTEXTMENU with the point on the screen.
void PageList::OpenContextMenu(POINT at) const {
  ::ClientToScreen(list_, &at);
  ::SendMessageW(::GetParent(list_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_),
                 MAKELPARAM(at.x, at.y));
}

POINT PageList::KeyboardMenuPoint() const {
  // The selected row, else the one with the focus rectangle.
  int row = selection_;
  if (row < 0) {
    row = static_cast<int>(
        ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  RECT client{};
  ::GetClientRect(list_, &client);
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  if (row < 0 || ::SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(&rect)) == 0) {
    return {0, 0};
  }
  // A row scrolled out of sight gives the list's nearest edge.
  return {std::clamp<LONG>((rect.left + rect.right) / 2, 0, client.right - 1),
          std::clamp<LONG>((rect.top + rect.bottom) / 2, 0, client.bottom - 1)};
}

// A list box without rows shows its focus where the first row would be; the
// paint's clipping keeps the dotted frame whole on a partial paint.
void PageList::PaintEmptyFocus() const {
  PAINTSTRUCT paint{};
  const HDC dc = ::BeginPaint(list_, &paint);
  RECT client{};
  ::GetClientRect(list_, &client);
  const RECT row{0, 0, client.right, row_height_};
  ::DrawFocusRect(dc, &row);
  ::EndPaint(list_, &paint);
}

}  // namespace pirolan::win32
