#include "pirolan/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pirolan/error.h"
#include "plain_split.h"

namespace pirolan {
namespace {

std::vector<std::string> Entries(const StringList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.Count(); ++i) out.emplace_back(list[i]);
  return out;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("entry-" + std::to_string(i));
  return out;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> entries;
  bool whole = true;  // false: a NUL ended the scan before the end of the text
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsLikeTheListFile) {
  StringList list;
  list.Add("stale");
  EXPECT_EQ(list.SetText(GetParam().text), GetParam().whole);
  EXPECT_EQ(Entries(list), GetParam().entries);
  // A new entry goes right after what the list holds, whatever followed a NUL.
  list.Add("new");
  EXPECT_EQ(list[list.Count() - 1], "new");
  EXPECT_EQ(list.TextSize(), list.Text().size());
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"NoFinalBreak", "a\r\n\r\nb", {"a", "", "b"}},
                    SplitCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    SplitCase{"LoneCr", "a\rb\rc", {"a", "b", "c"}},
                    SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    SplitCase{"OnlyBreaks", "\r\n\r\n", {"", ""}},
                    SplitCase{"SingleBreak", "\n", {""}},
                    SplitCase{"NulEndsScan", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}, false},
                    SplitCase{"NulFirst", "\0a\r\n"s, {}, false},
                    SplitCase{"NulAfterBreak", "a\r\n\0b"s, {"a"}, false},
                    SplitCase{"NulLast", "a\r\n\0"s, {"a"}, false},
                    SplitCase{"Utf16", "\xFF\xFEh\0t\0\r\0\n\0"s, {"\xFF\xFEh"}, false},
                    SplitCase{"BlanksKept", "  \r\n x \r\n", {"  ", " x "}},
                    SplitCase{"HighBytesKept", "\xFC\xE4\x80\r\n", {"\xFC\xE4\x80"}},
                    SplitCase{"CrAtEnd", "a\r", {"a"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StringListTest, TextEndsEveryEntryWithCrLf) {
  StringList list;
  EXPECT_EQ(list.Text(), "");
  list.SetText("a\r\n\r\nb");
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  list.SetText("x\ny\rz");
  EXPECT_EQ(list.Text(), "x\r\ny\r\nz\r\n");
  EXPECT_EQ(list.TextSize(), list.Text().size());
}

TEST(StringListTest, AddDeleteKeepOrderAndDuplicates) {
  StringList list;
  list.Add("a");
  list.Add("b");
  list.Add("a");
  list.Add("");
  list.Delete(1);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "a", ""}));
  list.Delete(2);
  list.Delete(0);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a"}));
  EXPECT_EQ(list.Text(), "a\r\n");
}

struct RefusedCase {
  const char* name;
  std::string entry;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedEntryTest : public testing::TestWithParam<RefusedCase> {};

// Such an entry would come back from the file as several entries, or cut the
// list at the NUL, so it never gets in.
TEST_P(RefusedEntryTest, AddRefusesABreakOrNulAndLeavesTheListAsItWas) {
  StringList list;
  list.SetText("http://a/\r\n");
  try {
    list.Add(GetParam().entry);
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Ein Eintrag darf keinen Zeilenumbruch (CR, LF) und kein NUL-Zeichen enthalten");
  }
  EXPECT_EQ(Entries(list), std::vector<std::string>{"http://a/"});
  EXPECT_EQ(list.Text(), "http://a/\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEntryTest,
    testing::Values(RefusedCase{"Lf", "http://a.example/\nhttp://b.example/"},
                    RefusedCase{"CrLf", "http://a.example/\r\nhttp://b.example/"},
                    RefusedCase{"LoneCr", "http://a.example/\rhttp://b.example/"},
                    RefusedCase{"Nul", "http://a.example/\0http://b.example/"s},
                    RefusedCase{"OnlyLf", "\n"}, RefusedCase{"OnlyNul", "\0"s},
                    RefusedCase{"TrailingCr", "http://a.example/\r"},
                    RefusedCase{"LeadingLf", "\nhttp://a.example/"}),
    [](const auto& p) { return std::string(p.param.name); });

// What Add takes, the file gives back unchanged.
TEST(StringListTest, AddedEntriesSurviveTheirText) {
  StringList list;
  for (const std::string& e : {"  "s, ""s, "\t x \x7F"s, "\xFC\x85\x8D\xA0"s}) list.Add(e);
  StringList again;
  again.SetText(list.Text());
  EXPECT_EQ(again, list);
}

TEST(StringListTest, ManyDeletesCompactWithoutChangingEntries) {
  std::vector<std::string> expected = Numbered(2000);
  StringList list;
  for (const std::string& e : expected) list.Add(e);
  for (int i = 0; i < 1500; ++i) {
    list.Delete(0);
    expected.erase(expected.begin());
  }
  list.Add("tail");
  expected.push_back("tail");
  EXPECT_EQ(Entries(list), expected);
}

struct MoveCase {
  const char* name;
  std::size_t from;
  std::size_t to;
  std::vector<std::string> entries;  // after the move, from a b c d e
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, PutsTheEntryAtItsNewRowAndClosesTheGap) {
  StringList list;
  list.SetText("a\r\nb\r\nc\r\nd\r\ne\r\n");
  list.Move(GetParam().from, GetParam().to);
  EXPECT_EQ(Entries(list), GetParam().entries);
  EXPECT_EQ(list.TextSize(), list.Text().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTest,
                         testing::Values(MoveCase{"FirstToLast", 0, 4, {"b", "c", "d", "e", "a"}},
                                         MoveCase{"LastToFirst", 4, 0, {"e", "a", "b", "c", "d"}},
                                         MoveCase{"OneDown", 1, 2, {"a", "c", "b", "d", "e"}},
                                         MoveCase{"OneUp", 2, 1, {"a", "c", "b", "d", "e"}},
                                         MoveCase{"MiddleDown", 1, 3, {"a", "c", "d", "b", "e"}},
                                         MoveCase{"MiddleUp", 3, 1, {"a", "d", "b", "c", "e"}},
                                         MoveCase{"InPlace", 2, 2, {"a", "b", "c", "d", "e"}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ReplaceCase {
  const char* name;
  std::string entry;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// Shorter texts are written over the old one, longer ones go to the buffer's end.
TEST_P(ReplaceTest, ChangesOnlyThatEntry) {
  StringList list;
  list.SetText("first\r\nmiddle\r\nlast\r\n");
  list.Replace(1, GetParam().entry);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"first", GetParam().entry, "last"}));
  EXPECT_EQ(list.Text(), "first\r\n" + GetParam().entry + "\r\nlast\r\n");
  EXPECT_EQ(list.TextSize(), list.Text().size());
  list.Add("added");  // lands after every replaced byte
  EXPECT_EQ(list[1], GetParam().entry);
  EXPECT_EQ(list[3], "added");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTest,
                         testing::Values(ReplaceCase{"Empty", ""}, ReplaceCase{"Shorter", "mid"},
                                         ReplaceCase{"SameLength", "MIDDLE"},
                                         ReplaceCase{"Longer", "a much longer middle entry"},
                                         ReplaceCase{"HighBytes", "m\xFC\xE4\x80"}),
                         [](const auto& p) { return std::string(p.param.name); });

// An entry taken from the list itself must survive the buffer growing under it.
TEST(StringListTest, AddAndReplaceTakeTextFromTheListItself) {
  StringList list;
  list.Add(std::string(100, 'x'));
  for (int i = 0; i < 12; ++i) list.Add(list[list.Count() - 1]);
  list.Replace(0, "y");
  list.Replace(0, list[1]);
  list.Replace(2, std::string_view(list[3]).substr(50));
  EXPECT_EQ(list[0], std::string(100, 'x'));
  EXPECT_EQ(list[2], std::string(50, 'x'));
  for (std::size_t i = 3; i < list.Count(); ++i) EXPECT_EQ(list[i], std::string(100, 'x')) << i;
}

// Moves and replaces against a plain vector, with enough replaced bytes to
// compact the buffer many times.
TEST(StringListTest, MovesAndReplacesMatchAPlainVector) {
  std::mt19937 rng(11);
  std::vector<std::string> expected = Numbered(500);
  StringList list;
  for (const std::string& e : expected) list.Add(e);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t a = rng() % expected.size();
    const std::size_t b = rng() % expected.size();
    if (round % 2 == 0) {
      list.Move(a, b);
      std::string moved = expected[a];
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(a));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(b), moved);
    } else {
      const std::string text(rng() % 40, static_cast<char>('a' + round % 26));
      list.Replace(a, text);
      expected[a] = text;
    }
  }
  EXPECT_EQ(Entries(list), expected);
  EXPECT_EQ(list.TextSize(), list.Text().size());
}

}  // namespace
}  // namespace pirolan

namespace pirolan {
namespace {

// Random texts of breaks, NULs and letters, long enough to cross many
// 64-byte blocks, with pairs split at every block boundary.
TEST(StringListTest, MatchesThePlainSplitOnRandomTexts) {
  std::mt19937 rng(7);
  const char alphabet[] = {'\r', '\n', 'a', 'b', ' ', '\r', '\n', '\0'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 400, 'x');
    const bool with_nul = round % 5 == 0;
    for (char& c : text) c = alphabet[rng() % (with_nul ? 8 : 7)];
    StringList list;
    list.SetText(text);
    ASSERT_EQ(Entries(list), test::PlainSplit(text)) << "round " << round;
  }
}

}  // namespace
}  // namespace pirolan
