/*
 * Finds a list entry from typed letters: FindNamePlaces marks where an entry's name may start,
 * NameBeginsWith compares the bytes there through a case table, and TypeToFind keeps the typed run
 * between keys and scans the rows, wrapping round, with the caller's match callback.
 */
#include "type_to_find.h"

#include <algorithm>

namespace pirolan {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The length of a scheme and its "://" at the entry's start, 0 without one.
std::size_t SchemeLength(std::string_view entry) {
  if (entry.empty() || !IsAsciiLetter(entry[0])) return 0;
  std::size_t end = 1;
  while (end < entry.size() && IsSchemeChar(entry[end])) ++end;
  return entry.substr(end).starts_with("://") ? end + 3 : 0;
}

bool StartsWithWww(std::string_view part) {
  constexpr std::string_view kWww = "www.";
  return part.size() >= kWww.size() &&
         std::equal(kWww.begin(), kWww.end(), part.begin(), [](char w, char c) {
           return w == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
         });
}

bool BeginsWith(std::string_view part, std::u16string_view wanted, const UpperBytes& upper) {
  if (part.size() < wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Only part's bytes go through the table; wanted is already in upper case.
    if (upper[static_cast<unsigned char>(part[i])] != wanted[i]) return false;
  }
  return true;
}

}  // namespace

NamePlaces FindNamePlaces(std::string_view entry) {
  NamePlaces places;
  places.at[places.count++] = 0;
  const std::size_t name = SchemeLength(entry);
  if (name > 0) places.at[places.count++] = name;
  if (StartsWithWww(entry.substr(name))) places.at[places.count++] = name + 4;
  return places;
}

bool NameBeginsWith(std::string_view entry, std::u16string_view wanted, const UpperBytes& upper) {
  const NamePlaces places = FindNamePlaces(entry);
  for (std::size_t i = 0; i < places.count; ++i) {
    if (BeginsWith(entry.substr(places.at[i]), wanted, upper)) return true;
  }
  return false;
}

int TypeToFind::Type(char16_t upper, unsigned now_ms, std::size_t count, int selected,
                     const Matches& matches) {
  // Unsigned subtraction keeps the pause right across a wrap of the clock.
  if (typed_.empty() || now_ms - last_ms_ > pause_ms_) typed_.clear();
  last_ms_ = now_ms;
  typed_ += upper;
  // On an empty list the key is still added to the run.
  if (count == 0) return -1;
  // One letter, or the same one again and again, steps on from the selected
  // row; more letters keep it while it still matches.
  const bool step =
      std::all_of(typed_.begin(), typed_.end(), [&](char16_t c) { return c == upper; });
  const std::u16string_view wanted =
      step ? std::u16string_view(typed_).substr(0, 1) : std::u16string_view(typed_);
  // Example: with row 4 selected, typing "S" twice searches "S" from row 5, while typing "SP"
  // searches "SP" from row 4, so the selected row stays if it still matches.
  const std::size_t from = selected < 0 ? 0 : static_cast<std::size_t>(selected) + (step ? 1 : 0);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t row = (from + n) % count;
    if (matches(row, wanted)) return static_cast<int>(row);
  }
  return -1;
}

}  // namespace pirolan
