#include "type_to_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pirolan {
namespace {

TEST(NamePlacesTest, StartSchemeAndWww) {
  struct Case {
    const char* entry;
    std::vector<std::size_t> places;
  };
  const std::vector<Case> cases = {
      {"https://www.spiegel.de/", {0, 8, 12}},
      {"http://heise.de/", {0, 7}},
      {"HTTPS://WWW.Sport.example", {0, 8, 12}},
      {"www.wetter.de", {0, 4}},
      {"ftp://files.example/", {0, 6}},
      {"svn+ssh://host/", {0, 10}},
      {"file:///home/x", {0, 7}},
      {"mailto:a@b.example", {0}},  // no "://"
      {"1http://x/", {0}},          // a scheme starts with a letter
      {"://x", {0}},
      {"http:/x", {0}},
      {"http://www", {0, 7}},  // no dot: no "www."
      {"", {0}},
      {"\xFC"
       "ber://x",
       {0}},  // letters of the code page are no scheme's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const NamePlaces places = FindNamePlaces(c.entry);
    // Only the first count slots of at are in use, so just those are compared.
    EXPECT_EQ(std::vector<std::size_t>(places.at.begin(), places.at.begin() + places.count),
              c.places);
  }
}

// Upper case by ASCII alone: enough for these tests.
UpperBytes AsciiUpper() {
  // Only a to z are raised: 'a' (97) becomes 'A' (65), and every other byte, 0x80 to 0xFF
  // included, maps to itself.
  UpperBytes upper{};
  for (std::size_t b = 0; b < upper.size(); ++b) {
    upper[b] = static_cast<char16_t>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  }
  return upper;
}

// The typed text comes upper-cased and may match at any name place. "DE" fails because ".de"
// follows no place, and text longer than the rest of the entry, like "SPIEGEL.DE/X", never
// matches.
TEST(NamePlacesTest, FoundAtAnyPlaceLetterCaseAside) {
  const UpperBytes upper = AsciiUpper();
  EXPECT_TRUE(NameBeginsWith("https://www.spiegel.de/", u"SPIEGEL", upper));
  EXPECT_TRUE(NameBeginsWith("https://www.spiegel.de/", u"WWW.SP", upper));
  EXPECT_TRUE(NameBeginsWith("https://www.spiegel.de/", u"HTTPS://", upper));
  EXPECT_FALSE(NameBeginsWith("https://www.spiegel.de/", u"DE", upper));
  EXPECT_FALSE(NameBeginsWith("https://www.spiegel.de/", u"SPIEGEL.DE/X", upper));
  EXPECT_TRUE(NameBeginsWith("spam", u"SPAM", upper));
  EXPECT_FALSE(NameBeginsWith("spa", u"SPAM", upper));
  EXPECT_TRUE(NameBeginsWith("", u"", upper));
}

// Types each character of keys at its time; the rows selected after each.
std::vector<int> TypeAll(TypeToFind& finder, const std::vector<std::string>& rows,
                         const std::u16string& keys, const std::vector<unsigned>& times,
                         int selected = -1) {
  const UpperBytes upper = AsciiUpper();
  std::vector<int> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A negative result leaves the selection as it was, as a list box keeps its row when nothing
    // fits.
    const int found = finder.Type(keys[i], times[i], rows.size(), selected,
                                  [&](std::size_t row, std::u16string_view wanted) {
                                    return NameBeginsWith(rows[row], wanted, upper);
                                  });
    if (found >= 0) selected = found;
    seen.push_back(selected);
  }
  return seen;
}

TEST(TypeToFindTest, StepsOnWithOneLetterKeepsTheRowWithMore) {
  const std::vector<std::string> rows = {"alpha",   "Beta",    "bravo",
                                         "charlie", "b-seite", "http://www.bild.example/"};
  struct Case {
    const char* name;
    std::u16string keys;
    std::vector<unsigned> times;  // ms
    int selected;                 // before
    std::vector<int> after;       // after each key
  };
  const std::vector<Case> cases = {
      {"one letter at a time", u"BBBB", {0, 1000, 2000, 3000}, -1, {1, 2, 4, 5}},
      {"the same letter quickly", u"BBBB", {0, 100, 200, 300}, -1, {1, 2, 4, 5}},
      {"more letters keep the row", u"BR", {0, 100}, 1, {2, 2}},
      {"more letters move on", u"BRA", {0, 100, 200}, 3, {4, 2, 2}},
      {"no row: nothing changes", u"Z", {0}, 2, {2}},
      {"the search goes on after a miss", u"BX", {0, 100}, 0, {1, 1}},
      {"a pause starts anew", u"CA", {0, 600}, -1, {3, 0}},
      {"a name behind the scheme", u"BI", {0, 100}, 5, {1, 5}},
      {"the clock wraps round", u"BR", {4294967200u, 4}, 1, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh finder per case, so no typed text carries over. With 500 here, a 600 ms gap starts
    // anew and 100 ms gaps do not.
    TypeToFind finder(500);
    EXPECT_EQ(TypeAll(finder, rows, c.keys, c.times, c.selected), c.after);
  }
}

TEST(TypeToFindTest, EmptyListFindsNothing) {
  TypeToFind finder(500);
  // With zero rows the answer is -1, even with a predicate that accepts any row.
  EXPECT_EQ(finder.Type(u'A', 0, 0, -1, [](std::size_t, std::u16string_view) { return true; }), -1);
}

}  // namespace
}  // namespace pirolan
