#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace pirolan::test {

// The list file's splitting rules written the plain way, byte by byte: the
// reference the fast splitter is checked against.
inline std::vector<std::string> PlainSplit(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  const std::size_t end = std::min(text.find('\0'), text.size());
  while (p < end) {
    const std::size_t start = p;
    while (p < end && text[p] != '\r' && text[p] != '\n') ++p;
    out.push_back(text.substr(start, p - start));
    if (p < end && text[p] == '\r') ++p;
    if (p < end && text[p] == '\n') ++p;
  }
  return out;
}

}  // namespace pirolan::test
