/*
 * Turns the first submenu of a menu resource into an owner-drawn popup. The constructor marks each
 * item owner-drawn and keeps its command and caption in items_, with the item's position as its
 * item data. SetPicture attaches icons by command, and SetDpi rebuilds the font. The owner passes
 * its measure and draw messages to Measure and Draw. Both find their item through that position,
 * and Draw paints a shaded picture column, the icon and the caption. Open shows the menu at a
 * screen point.
 */
#include "popup_menu.h"

#include <algorithm>
#include <array>

#include "scaling.h"

namespace pirolan::win32 {
namespace {

constexpr int kPictureColumn = 24;
constexpr int kPicture = 16;
constexpr int kTextGap = 8;
constexpr int kRightMargin = 16;
constexpr int kMinItemHeight = 21;
constexpr int kSelectTint = 30;  // percent of the highlight colour in the selection

// Each channel is a weighted mean, rounded down. For example, mixing red 200 with red 0 at
// percent_a 30 gives (6000 + 0) / 100 = 60.
COLORREF Mix(COLORREF a, COLORREF b, int percent_a) {
  const auto channel = [&](int shift) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<COLORREF>((ca * percent_a + cb * (100 - percent_a)) / 100) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Left to right from a light tint of the face to a shade of it, so the
// column stands apart even where the face is almost white.
void FillGradient(HDC dc, const RECT& rect, COLORREF face) {
  const COLORREF from = Mix(face, RGB(255, 255, 255), 50);
  const COLORREF to = Mix(face, ::GetSysColor(COLOR_BTNSHADOW), 70);
  const int width = rect.right - rect.left;
  for (int x = 0; x < width; ++x) {
    const RECT line{rect.left + x, rect.top, rect.left + x + 1, rect.bottom};
    // The percentage runs from 0 at the left edge, which is pure from (the light tint), to 100 at
    // the right edge, which is pure to (the shade). With a width of 24, x = 12 gives 100 × 12 / 23
    // = 52 percent shade. A one-pixel column gets the shade.
    Fill(dc, line, Mix(to, from, width > 1 ? 100 * x / (width - 1) : 100));
  }
}

}  // namespace

PopupMenu::PopupMenu(HINSTANCE instance, int menu_id)
    : menu_(::LoadMenuW(instance, MAKEINTRESOURCEW(menu_id))),
      popup_(menu_ ? ::GetSubMenu(menu_.get(), 0) : nullptr) {
  const int count = popup_ != nullptr ? ::GetMenuItemCount(popup_) : 0;
  for (int i = 0; i < count; ++i) {
    const UINT position = static_cast<UINT>(i);
    // Captions longer than the buffer are cut to fit; the buffer leaves room for the terminating
    // null.
    std::array<wchar_t, 128> caption{};
    ::GetMenuStringW(popup_, position, caption.data(), static_cast<int>(caption.size()),
                     MF_BYPOSITION);
    items_.push_back({::GetMenuItemID(popup_, i), caption.data()});
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW;
    // The position doubles as an index into items_, so items_ must keep the menu's order; Find
    // depends on this.
    info.dwItemData = position;
    ::SetMenuItemInfoW(popup_, position, TRUE, &info);
  }
  // The font must exist before the first measure; a later SetDpi replaces it.
  SetDpi(USER_DEFAULT_SCREEN_DPI);
}

void PopupMenu::SetPicture(UINT command, HICON picture) {
  for (Item& item : items_) {
    if (item.command == command) item.picture = picture;
  }
}

void PopupMenu::SetDpi(UINT dpi) {
  dpi_ = dpi;
  font_ = MakeFont(L"Tahoma", 11, false, false, DEFAULT_CHARSET, dpi);
}

void PopupMenu::Open(HWND owner, POINT screen) const {
  ::TrackPopupMenuEx(popup_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y,
                     owner, nullptr);
}

const PopupMenu::Item* PopupMenu::Find(UINT control_type, ULONG_PTR data) const {
  // Items from other owner-drawn controls, or data past the items, give null, so the caller can
  // pass those messages on.
  if (control_type != ODT_MENU || data >= items_.size()) return nullptr;
  return &items_[data];
}

bool PopupMenu::Measure(MEASUREITEMSTRUCT& measure) const {
  const Item* item = Find(measure.CtlType, measure.itemData);
  if (item == nullptr) return false;
  const WindowDC dc;
  const Selected font(dc.get(), font_.get());
  SIZE text{};
  ::GetTextExtentPoint32W(dc.get(), item->caption.c_str(), static_cast<int>(item->caption.size()),
                          &text);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.get(), &metrics);
  measure.itemWidth =
      static_cast<UINT>(Scale(kPictureColumn + kTextGap + kRightMargin, dpi_) + text.cx);
  // The item is the text height plus a gap, but never shorter than the scaled minimum.
  measure.itemHeight = static_cast<UINT>(std::max(
      static_cast<int>(metrics.tmHeight) + Scale(kTextGap, dpi_), Scale(kMinItemHeight, dpi_)));
  return true;
}

bool PopupMenu::Draw(const DRAWITEMSTRUCT& draw) const {
  const Item* item = Find(draw.CtlType, draw.itemData);
  if (item == nullptr) return false;
  const HDC dc = draw.hDC;
  const RECT& rect = draw.rcItem;
  const int column = Scale(kPictureColumn, dpi_);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);

  if ((draw.itemState & ODS_SELECTED) != 0) {
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // A selected item is a light tint of the highlight over the window colour, framed in full
    // highlight; the gradient column is left out.
    Fill(dc, rect, Mix(highlight, ::GetSysColor(COLOR_WINDOW), kSelectTint));
    ::SetDCBrushColor(dc, highlight);
    ::FrameRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  } else {
    Fill(dc, rect, face);
    FillGradient(dc, RECT{rect.left, rect.top, rect.left + column, rect.bottom}, face);
  }

  if (item->picture != nullptr) {
    // The icon is centred in the picture column and in the item's height. With a 24-pixel column
    // and a 16-pixel picture, it starts 4 pixels in.
    const int size = Scale(kPicture, dpi_);
    ::DrawIconEx(dc, rect.left + (column - size) / 2,
                 rect.top + (rect.bottom - rect.top - size) / 2, item->picture, size, size, 0,
                 nullptr, DI_NORMAL);
  }

  const Selected font(dc, font_.get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor((draw.itemState & ODS_GRAYED) != 0 ? COLOR_INACTIVECAPTION
                                                                      : COLOR_MENUTEXT));
  RECT text = rect;
  // The caption begins past the picture column plus a gap, matching the width Measure reserved.
  text.left += column + Scale(kTextGap, dpi_);
  ::DrawTextW(dc, item->caption.c_str(), static_cast<int>(item->caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return true;
}

}  // namespace pirolan::win32
