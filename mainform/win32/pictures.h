#pragma once

#include <windows.h>

#include "handles.h"

namespace pirolan::win32 {

// A button picture (a bitmap on magenta) as an icon of size × size pixels
// whose magenta is transparent, so buttons and menus draw it on any face;
// gap transparent columns on its right keep a caption beside it apart.
IconHandle LoadPicture(HINSTANCE instance, int bitmap_id, int size, int gap = 0);

// An icon resource at size × size pixels: the stored image of that size, or
// the nearest larger one averaged down smoothly.
IconHandle LoadIconSized(HINSTANCE instance, int icon_id, int size);

}  // namespace pirolan::win32
