#pragma once

#include <windows.h>

#include <string>

namespace pirolan::win32 {

// Puts text on the clipboard as Unicode text, owned by window; false when
// the clipboard is busy or the memory cannot be had.
bool PutOnClipboard(HWND window, const std::wstring& text);
// The same for UTF-8 text.
bool PutOnClipboard(HWND window, const std::string& text);

}  // namespace pirolan::win32
