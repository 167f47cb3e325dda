#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace pirolan::win32 {

// The modal input dialog from its dialog resource: caption, prompt, a
// one-line edit field starting with value and taking at most max_length
// characters, OK (default) and Abbrechen. Only OK hands the edited text back
// in value.
bool RunInputQuery(HINSTANCE instance, HWND owner, const std::wstring& caption,
                   const std::wstring& prompt, std::wstring& value, std::size_t max_length);

}  // namespace pirolan::win32
