#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "handles.h"

namespace pirolan::win32 {

// The list's context menu: the menu resource's items, owner-drawn in a flat
// look (a picture column with a gradient, a light tint of the highlight
// colour with a highlight border for the selected item).
class PopupMenu {
 public:
  PopupMenu(HINSTANCE instance, int menu_id);

  void SetPicture(UINT command, HICON picture);
  void SetDpi(UINT dpi);

  // Opens at a point on the screen; the chosen item arrives at owner as
  // WM_COMMAND. The selection of whatever lies below is left alone.
  void Open(HWND owner, POINT screen) const;

  // WM_MEASUREITEM and WM_DRAWITEM; false when the item is not this menu's.
  bool Measure(MEASUREITEMSTRUCT& item) const;
  bool Draw(const DRAWITEMSTRUCT& item) const;

 private:
  struct Item {
    UINT command;
    std::wstring caption;
    HICON picture = nullptr;
  };
  [[nodiscard]] const Item* Find(UINT control_type, ULONG_PTR data) const;

  MenuHandle menu_;
  HMENU popup_ = nullptr;
  std::vector<Item> items_;
  FontHandle font_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace pirolan::win32
