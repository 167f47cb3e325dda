#include "pirolan/text.h"

namespace pirolan {

// The list file keeps Windows-1252 bytes on every platform.
std::string EntryToUtf8(std::string_view entry) { return Cp1252ToUtf8(entry); }
std::string EntryFromUtf8(std::string_view utf8) { return Utf8ToCp1252(utf8); }

// Paths and C library texts are UTF-8 on the desktops we target.
std::string SystemToUtf8(std::string_view text) { return std::string(text); }

}  // namespace pirolan
