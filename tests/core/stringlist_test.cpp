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
