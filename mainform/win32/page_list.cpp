#include "page_list.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>

#include "handles.h"
#include "message.h"
#include "pirolan/wide.h"
#include "scaling.h"

namespace pirolan::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kRowIndent = 2;
// A character takes at most this many bytes in any system code page.
constexpr std::size_t kMaxCharBytes = 4;

wchar_t Upper(wchar_t c) {
  ::CharUpperBuffW(&c, 1);
  return c;
}

// Each byte's character in the system's code page, in upper case, when the
// code page has one byte per character: typing to find then compares bytes
// with no conversion per entry (a million entries in 26 ms instead of 95;
// bench/list_bench.cpp).
const std::optional<std::array<wchar_t, 256>>& UpperBytes() {
  static const std::optional<std::array<wchar_t, 256>> table =
      []() -> std::optional<std::array<wchar_t, 256>> {
    CPINFO info{};
    if (!::GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return std::nullopt;
    std::array<wchar_t, 256> upper{};
    for (std::size_t b = 0; b < upper.size(); ++b) {
      const char byte = static_cast<char>(b);
      const std::wstring c = RowText(std::string_view(&byte, 1));
      upper[b] = Upper(c.size() == 1 ? c[0] : L'\0');
    }
    return upper;
  }();
  return table;
}

// Whether entry starts with wanted (partial) or is it, letter case aside;
// wanted is in upper case.
bool Matches(std::string_view entry, std::wstring_view wanted, bool partial) {
  if (const auto& upper = UpperBytes()) {
    if (entry.size() < wanted.size() || (!partial && entry.size() != wanted.size())) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if ((*upper)[static_cast<unsigned char>(entry[i])] != wanted[i]) return false;
    }
    return true;
  }
  // Only as much of the entry as can hold the wanted characters is converted.
  std::wstring text = RowText(partial ? entry.substr(0, wanted.size() * kMaxCharBytes) : entry);
  if (text.size() < wanted.size() || (!partial && text.size() != wanted.size())) return false;
  std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(wanted.size()),
                 text.begin(), Upper);
  return std::wstring_view(text).substr(0, wanted.size()) == wanted;
}

}  // namespace

std::wstring RowText(std::string_view entry) { return Wide(entry, CP_ACP); }

PageList::PageList(HWND list, const StringList& entries) : list_(list), entries_(entries) {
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
  return ::SendMessageW(list_, LVM_SETITEMCOUNT, entries_.Count(), LVSICF_NOSCROLL) != 0;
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
    case LVN_ODFINDITEMW:
      result = Find(*reinterpret_cast<const NMLVFINDITEMW*>(&header));
      return true;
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

int PageList::Find(const NMLVFINDITEMW& find) const {
  const LVFINDINFOW& what = find.lvfi;
  if ((what.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || what.psz == nullptr || Empty()) {
    return -1;
  }
  std::wstring wanted = what.psz;
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), Upper);
  const bool partial = (what.flags & LVFI_PARTIAL) != 0;
  const std::size_t count = entries_.Count();
  const std::size_t start = find.iStart >= 0 && static_cast<std::size_t>(find.iStart) < count
                                ? static_cast<std::size_t>(find.iStart)
                                : 0;
  const std::size_t rows = (what.flags & LVFI_WRAP) != 0 ? count : count - start;
  for (std::size_t n = 0; n < rows; ++n) {
    const std::size_t row = (start + n) % count;
    if (Matches(entries_[row], wanted, partial)) return static_cast<int>(row);
  }
  return -1;
}

void PageList::Draw(const DRAWITEMSTRUCT& draw) const {
  if (draw.itemID >= entries_.Count()) return;
  const HDC dc = draw.hDC;
  const RECT& rect = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const std::wstring text = RowText(entries_[draw.itemID]);
  const Selected font(dc, font_);
  ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::ExtTextOutW(dc, rect.left + kRowIndent, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
  if ((draw.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &rect);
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
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return 0;  // a list box leaves selection and focus alone
    case WM_RBUTTONUP: {
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ::ClientToScreen(list_, &at);
      ::SendMessageW(::GetParent(list_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_),
                     MAKELPARAM(at.x, at.y));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      wparam &= ~static_cast<WPARAM>(MK_CONTROL);
      LVHITTESTINFO hit{};
      hit.pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      RECT last{};
      last.left = LVIR_BOUNDS;
      if (!Empty() && ::SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 &&
          ::SendMessageW(list_, LVM_GETITEMRECT, entries_.Count() - 1,
                         reinterpret_cast<LPARAM>(&last)) != 0 &&
          hit.pt.y >= last.bottom) {
        // Below the rows: the nearest row, the last, as in a list box.
        lparam = MAKELPARAM(hit.pt.x, (last.top + last.bottom) / 2);
      }
      return MoveSelection(message, wparam, lparam);
    }
    case WM_KEYDOWN:
      switch (wparam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_SPACE:
          return MoveSelection(message, wparam, lparam);
        default:
          break;
      }
      break;
    case WM_CHAR:
      return MoveSelection(message, wparam, lparam);
    case WM_SIZE: {
      const LRESULT result = ::DefSubclassProc(list_, message, wparam, lparam);
      FitColumn();
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (Empty()) ::InvalidateRect(list_, nullptr, TRUE);
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(list_, Subclass, kSubclassId);
      attached_ = false;
      break;
    case WM_PAINT: {
      if (!Empty() || ::GetFocus() != list_ || wparam != 0) break;
      // A list box without rows shows its focus where the first row would be;
      // the paint's clipping keeps the dotted frame whole on a partial paint.
      PAINTSTRUCT paint{};
      const HDC dc = ::BeginPaint(list_, &paint);
      RECT client{};
      ::GetClientRect(list_, &client);
      const RECT row{0, 0, client.right, row_height_};
      ::DrawFocusRect(dc, &row);
      ::EndPaint(list_, &paint);
      return 0;
    }
    default:
      break;
  }
  return ::DefSubclassProc(list_, message, wparam, lparam);
}

}  // namespace pirolan::win32
