#pragma once

#include <string>
#include <string_view>

#include "pirolan/stringlist.h"

namespace pirolan {

inline constexpr const char* kPageFileName = "prl.htm";

// The page's lines: a head line, then a frame line and "<hr>" per entry.
// The fixed texts are Windows-1252 bytes.
StringList BuildStartPage(const StringList& entries);

// Writes the lines, each followed by CR LF, replacing any earlier file.
void WriteStartPage(const std::string& path, const StringList& lines);

// An entry made safe for a double-quoted HTML attribute: & " < > become
// character references; everything else stays byte for byte.
std::string EscapeAttribute(std::string_view entry);

}  // namespace pirolan
