#pragma once

// Typing on the list selects an entry, as in a list box: a letter selects
// the next entry that starts with it, letters typed quickly one after
// another the first entry from the selected one on that starts with all of
// them, and the same letter typed again and again steps from entry to entry.
// Since almost every entry starts with "http://" or "https://", an address
// is found by its name too: by what follows the scheme, and by what follows
// a "www." there, so "spiegel" finds "https://www.spiegel.de".

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pirolan {

// Each byte's character in upper case, for a code page of one byte per
// character: typing compares entries byte by byte, with no conversion.
using UpperBytes = std::array<char16_t, 256>;

// The places of an entry where typing may find it, as offsets into its
// bytes: its start, behind a scheme's "://", and behind a "www." there (or
// at the start). The scheme and "www." are ASCII in every code page.
struct NamePlaces {
  std::array<std::size_t, 3> at{};
  std::size_t count = 0;
};
NamePlaces FindNamePlaces(std::string_view entry);

// Whether one of the entry's places begins with wanted (in upper case),
// letter case aside.
bool NameBeginsWith(std::string_view entry, std::u16string_view wanted, const UpperBytes& upper);

class TypeToFind {
 public:
  // Whether the entry at row can be found by wanted, in upper case.
  using Matches = std::function<bool(std::size_t row, std::u16string_view wanted)>;

  // A key within pause_ms of the one before continues its search.
  explicit TypeToFind(unsigned pause_ms) : pause_ms_(pause_ms) {}

  // A character typed, in upper case, at now_ms (a millisecond clock that
  // may wrap round), on a list of count rows with row selected (-1: none).
  // Returns the row to select, -1 when no entry is found.
  int Type(char16_t upper, unsigned now_ms, std::size_t count, int selected,
           const Matches& matches);

 private:
  std::u16string typed_;
  unsigned last_ms_ = 0;
  unsigned pause_ms_;
};

}  // namespace pirolan
