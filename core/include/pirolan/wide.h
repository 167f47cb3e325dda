#pragma once

// The one conversion between the program's 8-bit texts and the UTF-16 that
// Windows' W functions take. Windows only.

#include <string>
#include <string_view>

namespace pirolan::win32 {

inline constexpr unsigned kUtf8 = 65001;  // CP_UTF8

// text in code_page as UTF-16. strict: throws MalformedText on bytes that are
// not valid in code_page instead of substituting U+FFFD.
std::wstring Wide(std::string_view text, unsigned code_page = kUtf8, bool strict = false);

// wide in code_page. For a code page other than UTF-8, lossy (when given) is
// set when some character has no exact form there; no best-fit letter is
// ever substituted.
std::string Narrow(std::wstring_view wide, unsigned code_page, bool* lossy = nullptr);

inline std::string Utf8(std::wstring_view wide) { return Narrow(wide, kUtf8); }

}  // namespace pirolan::win32
