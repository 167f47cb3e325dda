/*
 * Parses HTTP answer header lines one at a time: StatusOfLine reads a status line's three-digit
 * code, or 0 for any other line, and AddHeaderLine appends name-value fields, joining a folded
 * continuation line onto the last value. Lines without a colon, or whose name is empty or holds
 * blanks, are dropped.
 */
#include "pirolan/sitefetch.h"

namespace pirolan {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view StripBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

void AddHeaderLine(std::string_view line, HeaderFields& fields) {
  if (line.empty()) return;
  if (IsBlank(line.front())) {  // an old-style continuation of the last value
    const std::string_view more = StripBlanks(line);
    if (!fields.empty() && !more.empty()) {
      fields.back().value += ' ';
      fields.back().value += more;
    }
    return;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return;
  const std::string_view name = line.substr(0, colon);
  if (name.find_first_of(" \t") != std::string_view::npos) return;
  fields.push_back({std::string(name), std::string(StripBlanks(line.substr(colon + 1)))});
}

int StatusOfLine(std::string_view line) {
  if (!line.starts_with("HTTP/")) return 0;
  const std::size_t space = line.find(' ');
  // The space must be followed by three characters: "HTTP/1.1 200" passes, "HTTP/1.1 20" gives 0.
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  int status = 0;
  for (const char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  // The code must end after three digits, so "HTTP/1.1 2000" gives 0.
  const bool ends = line.size() == space + 4 || IsBlank(line[space + 4]) ||
                    line[space + 4] == '\r' || line[space + 4] == '\n';
  return ends ? status : 0;
}

}  // namespace pirolan
