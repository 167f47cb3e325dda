/*
 * Checks how a fetched answer becomes a verdict for both engines, and the helpers under it.
 * JudgeAnswer is run over a table of statuses and headers, where each whole expected Verdict (both
 * engine verdicts, the failure and the status) must compare equal. Separate tests cover which
 * engine Refusing points at, how a refusal reason is cleaned and cut, and how header values are
 * split.
 */
#include "pirolan/framing.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pirolan {
namespace {

const EngineVerdict kShown{Framing::Shown, {}};
const EngineVerdict kUnknown{};

struct AnswerCase {
  const char* name;
  int status;
  HeaderFields headers;
  Verdict verdict;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class JudgeAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(JudgeAnswerTest, JudgesOnlyAnAnswerFromTheSiteItself) {
  EXPECT_EQ(JudgeAnswer(GetParam().status, GetParam().headers), GetParam().verdict);
}

const HeaderFields kDeny = {{"X-Frame-Options", "DENY"}};
const EngineVerdict kDenied{Framing::Refused, "X-Frame-Options: DENY"};

// The last argument makes each case's name its test name, so names must stay unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeAnswerTest,
    testing::Values(
        AnswerCase{"Ok", 200, {}, {{kShown, kShown}, CheckFailure::None, 200}},
        AnswerCase{"OkRefused", 200, kDeny, {{kDenied, kDenied}, CheckFailure::None, 200}},
        AnswerCase{"NoContent", 204, kDeny, {{kDenied, kDenied}, CheckFailure::None, 204}},
        // An error page or a robot's challenge may refuse frames while the
        // page itself would not: never refused on such a guess.
        AnswerCase{"Forbidden", 403, kDeny, {{kUnknown, kUnknown}, CheckFailure::HttpStatus, 403}},
        AnswerCase{
            "Unavailable", 503, kDeny, {{kUnknown, kUnknown}, CheckFailure::HttpStatus, 503}},
        AnswerCase{"NotFound", 404, {}, {{kUnknown, kUnknown}, CheckFailure::HttpStatus, 404}},
        AnswerCase{"RedirectWithoutEnd",
                   302,
                   kDeny,
                   {{kUnknown, kUnknown}, CheckFailure::HttpStatus, 302}},
        AnswerCase{"Informational", 100, {}, {{kUnknown, kUnknown}, CheckFailure::HttpStatus, 100}},
        AnswerCase{"ChallengeMarked",
                   200,
                   {{"X-Frame-Options", "SAMEORIGIN"}, {"CF-Mitigated", " challenge"}},
                   {{kUnknown, kUnknown}, CheckFailure::BotWall, 200}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FramingTest, RefusingNamesTheFirstEngineThatRefuses) {
  const Verdict both = JudgeAnswer(200, kDeny);
  ASSERT_NE(both.Refusing(), nullptr);
  EXPECT_EQ(both.Refusing()->reason, "X-Frame-Options: DENY");
  // Chromium refuses on this policy while Firefox shows the page, so Refusing must give Chromium's
  // own entry, checked by address.
  const Verdict chromium = JudgeAnswer(200, {{"Content-Security-Policy", "frame-ancestors *"}});
  ASSERT_NE(chromium.Refusing(), nullptr);
  EXPECT_EQ(chromium.Refusing(), &chromium.of(Engine::Chromium));
  EXPECT_EQ(chromium.of(Engine::Firefox), kShown);
  EXPECT_EQ(JudgeAnswer(200, {}).Refusing(), nullptr);
  EXPECT_EQ(FailedCheck(CheckFailure::Timeout).Refusing(), nullptr);
}

// The reason is read out and shown: printable ASCII only, and a long source
// list cut after 160 characters.
TEST(FramingTest, ReasonIsPrintableAndBounded) {
  const std::string hosts(400, 'h');
  // Each of the two non-printable bytes becomes one "?" in the reason, and the 400 "h" characters
  // run past the limit.
  const Verdict verdict =
      JudgeAnswer(200, {{"Content-Security-Policy", "frame-ancestors \x01\xFC " + hosts}});
  const std::string& reason = verdict.of(Engine::Chromium).reason;
  EXPECT_EQ(reason, "Content-Security-Policy: frame-ancestors ?? " + hosts.substr(0, 160 - 19) +
                        "\xE2\x80\xA6");
}

TEST(FramingTest, SplitsValuesAsHttpDoes) {
  // "A" and "a" both match "a", so name lookup ignores case and fields keep their order; the
  // trailing comma gives an empty element and tabs are trimmed.
  const HeaderFields fields = {{"A", " x , \"y,z\" ,"}, {"b", "no"}, {"a", "\tw\t"}};
  const std::vector<std::string_view> expected = {"x", "\"y,z\"", "", "w"};
  EXPECT_EQ(SplitFieldValues(fields, "a"), expected);
  EXPECT_EQ(SplitFieldValues(fields, "c"), std::vector<std::string_view>{});
  // An unterminated quote and an escaped quote run to the end of the value.
  EXPECT_EQ(SplitFieldValues({{"a", R"("u\",v)"}}, "a"),
            std::vector<std::string_view>{R"("u\",v)"});
}

}  // namespace
}  // namespace pirolan
