// The table of header cases in tests/firefox/framing_cases.json, which
// check_framing.py also puts to the real Chromium and Firefox: each engine's
// verdict as the rules give it must be the one the table names.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "pirolan/framing.h"

namespace pirolan {
namespace {

struct TableCase {
  std::string name;
  HeaderFields headers;
  std::array<std::string, kEngineCount> expected;  // "shown", "unknown", "refused: <reason>"
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

std::vector<TableCase> LoadTable() {
  std::ifstream file(PIROLAN_FRAMING_CASES);
  std::vector<TableCase> cases;
  for (const auto& row : nlohmann::json::parse(file)) {
    TableCase c{row.at("name"), {}, {row.at("chromium"), row.at("firefox")}};
    for (const auto& field : row.at("headers")) c.headers.push_back({field.at(0), field.at(1)});
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string Written(const EngineVerdict& verdict) {
  switch (verdict.framing) {
    case Framing::Shown:
      return "shown";
    case Framing::Refused:
      return "refused: " + verdict.reason;
    case Framing::Unknown:
      break;
  }
  return "unknown";
}

class FramingTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(FramingTableTest, EachEngineAsTheTableSays) {
  const auto verdicts = JudgeFraming(GetParam().headers);
  EXPECT_EQ(Written(verdicts[0]), GetParam().expected[0]) << "Chromium";
  EXPECT_EQ(Written(verdicts[1]), GetParam().expected[1]) << "Firefox";
}

INSTANTIATE_TEST_SUITE_P(Table, FramingTableTest, testing::ValuesIn(LoadTable()),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(FramingTableTest, HasEveryKindOfCase) {
  const std::vector<TableCase> cases = LoadTable();
  ASSERT_GE(cases.size(), 40u);
  for (const char* kind : {"shown", "unknown", "refused: "}) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [kind](const TableCase& c) {
      return c.expected[0].starts_with(kind) && c.expected[1].starts_with(kind);
    })) << kind;
  }
  // And cases where the engines differ.
  EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                          [](const TableCase& c) { return c.expected[0] != c.expected[1]; }));
}

}  // namespace
}  // namespace pirolan
