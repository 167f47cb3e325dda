#pragma once

#include <string>
#include <string_view>

#include "pirolan/stringlist.h"

namespace pirolan {

inline constexpr const char* kPageFileName = "prl.htm";

// The page's lines: a head line, then a frame line and "<hr>" per entry, with
// the fixed texts as Windows-1252 bytes. The lines are made as they are read,
// so a page of a million frames needs no second copy of the list; the entries
// must outlive this object.
class StartPageLines {
 public:
  explicit StartPageLines(const StringList& entries) : entries_(&entries) {}
  [[nodiscard]] std::size_t Count() const noexcept { return 1 + 2 * entries_->Count(); }
  [[nodiscard]] std::string operator[](std::size_t index) const;
  // The page's size in bytes before escaping: a hint for the writer's buffer.
  [[nodiscard]] std::size_t Size() const noexcept;

 private:
  friend void WriteStartPage(const std::string& path, const StartPageLines& lines);
  const StringList* entries_;
};

StartPageLines BuildStartPage(const StringList& entries);

// Writes the lines, each followed by CR LF, replacing any earlier file.
void WriteStartPage(const std::string& path, const StartPageLines& lines);

// An entry made safe for a double-quoted HTML attribute: & " < > become
// character references; everything else stays byte for byte.
std::string EscapeAttribute(std::string_view entry);

}  // namespace pirolan
