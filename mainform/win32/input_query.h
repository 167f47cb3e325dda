#pragma once

#include <windows.h>

#include <string>

namespace pirolan::win32 {

// The edit field's limit, in characters.
inline constexpr int kInputMaxLength = 255;

// The modal input dialog from its dialog resource: caption, prompt, a
// one-line edit field starting with value, OK (default) and Abbrechen. Only
// OK hands the edited text back in value.
bool RunInputQuery(HINSTANCE instance, HWND owner, const std::wstring& caption,
                   const std::wstring& prompt, std::wstring& value);

}  // namespace pirolan::win32
