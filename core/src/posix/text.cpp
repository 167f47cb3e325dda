#include "pirolan/text.h"

namespace pirolan {

// The list file keeps Windows-1252 bytes on every platform.
std::string EntryToUtf8(std::string_view entry) { return Cp1252ToUtf8(entry); }
std::string EntryFromUtf8(std::string_view utf8) { return Utf8ToCp1252(utf8); }

}  // namespace pirolan
