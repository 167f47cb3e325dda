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

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> entries;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsLikeTheListFile) {
  StringList list;
  list.Add("stale");
  list.SetText(GetParam().text);
  EXPECT_EQ(Entries(list), GetParam().entries);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"NoFinalBreak", "a\r\n\r\nb", {"a", "", "b"}},
        SplitCase{"LoneLf", "a\nb\n", {"a", "b"}}, SplitCase{"LoneCr", "a\rb\rc", {"a", "b", "c"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        SplitCase{"OnlyBreaks", "\r\n\r\n", {"", ""}}, SplitCase{"SingleBreak", "\n", {""}},
        SplitCase{"NulEndsScan", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
        SplitCase{"NulFirst", "\0a\r\n"s, {}}, SplitCase{"NulAfterBreak", "a\r\n\0b"s, {"a"}},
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
  StringList list;
  std::vector<std::string> expected;
  for (int i = 0; i < 2000; ++i) {
    list.Add("entry-" + std::to_string(i));
    expected.push_back("entry-" + std::to_string(i));
  }
  for (int i = 0; i < 1500; ++i) {
    list.Delete(0);
    expected.erase(expected.begin());
  }
  list.Add("tail");
  expected.push_back("tail");
  EXPECT_EQ(Entries(list), expected);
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
