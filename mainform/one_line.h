#pragma once

// The input dialog's field is one line, as a single-line edit is on Windows:
// text that arrives holding line breaks (pasted, dropped, set) keeps only its
// first line. Both front ends apply this after every change of the field.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace pirolan {

// What to cut from a field's text: [from, to), and where the cursor goes.
struct ExtraLines {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t cursor = 0;
  [[nodiscard]] bool None() const { return from == to; }
};

// For text just changed by an insertion that left the cursor behind the
// inserted part: from the first CR, LF or NUL up to the cursor, so that of
// the inserted part only its first line stays and what followed the cursor
// is kept. Where a break remains behind the cursor (the text was set whole),
// everything from the first break goes.
template <class Char>
[[nodiscard]] ExtraLines FindExtraLines(std::basic_string_view<Char> text, std::size_t cursor) {
  static constexpr std::array<Char, 3> kBreaks = {Char('\r'), Char('\n'), Char('\0')};
  const std::basic_string_view<Char> breaks(kBreaks.data(), kBreaks.size());
  cursor = std::min(cursor, text.size());
  const std::size_t from = text.find_first_of(breaks);
  if (from == text.npos) return {text.size(), text.size(), cursor};
  std::size_t to = std::max(from, cursor);
  if (text.find_first_of(breaks, to) != text.npos) to = text.size();
  return {from, to, std::min(cursor, from)};
}

}  // namespace pirolan
