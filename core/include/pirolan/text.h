#pragma once

#include <string>
#include <string_view>

namespace pirolan {

// Windows-1252 bytes to UTF-8. Every byte value has a character (the five
// unassigned ones map to the C1 controls of the same value), so all 256 bytes
// round-trip through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view bytes);

// Appends one code point (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-8 to Windows-1252; throws Error naming the first character that has no
// Windows-1252 form (or on malformed UTF-8) instead of substituting "?".
std::string Utf8ToCp1252(std::string_view utf8);

// List entries are 8-bit text in the system's ANSI code page (Windows-1252 on
// Linux). These convert them for display and back from what the user typed.
std::string EntryToUtf8(std::string_view entry);
std::string EntryFromUtf8(std::string_view utf8);

}  // namespace pirolan
