#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "pirolan/stringlist.h"

namespace pirolan {

inline constexpr const char* kPageFileName = "prl.htm";

// What the page makes of the entries' addresses.
struct PageOptions {
  // The page's folder, ending with its separator: an entry that looks like a
  // host name gets "https://" unless it names a file or folder here (see
  // PageAddress). Empty: every address as it is.
  std::string folder;
  // Whether the site at an address (as the page gives it) refuses to be
  // shown in a frame: its entry gets a line with a link to it instead of its
  // frame line. None: every entry is a frame.
  std::function<bool(std::string_view address)> refused;
};

// The page's lines: a head line, then a frame line (or a link line) and
// "<hr>" per entry, with the fixed texts as Windows-1252 bytes. The lines are
// made as they are read, so a page of a million frames needs no second copy
// of the list; the entries must outlive this object.
class StartPageLines {
 public:
  explicit StartPageLines(const StringList& entries, PageOptions options = {})
      : entries_(&entries), options_(std::move(options)) {}
  [[nodiscard]] std::size_t Count() const noexcept { return 1 + 2 * entries_->Count(); }
  [[nodiscard]] std::string operator[](std::size_t index) const;
  // The page's size in bytes before escaping: a hint for the writer's buffer.
  [[nodiscard]] std::size_t Size() const noexcept;

 private:
  friend void WriteStartPage(const std::string& path, const StartPageLines& lines);
  template <class Out>
  void EmitLine(std::size_t index, Out&& out) const;

  const StringList* entries_;
  PageOptions options_;
};

StartPageLines BuildStartPage(const StringList& entries, PageOptions options = {});

// Writes the lines, each followed by CR LF, replacing any earlier file.
void WriteStartPage(const std::string& path, const StartPageLines& lines);

// An entry made safe for a double-quoted HTML attribute: & " < > become
// character references; everything else stays byte for byte.
std::string EscapeAttribute(std::string_view entry);

}  // namespace pirolan
