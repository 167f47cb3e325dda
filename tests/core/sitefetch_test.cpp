// The sites' fetch against the local sites of tests/support/sites.py, which
// runs this program (see tests/core/CMakeLists.txt and test.sh).

#include "pirolan/sitefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>

#include "sites.h"

namespace pirolan {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Short limits, so that the failures come quickly.
FetchLimits Limits() {
  FetchLimits limits;
  limits.connect = milliseconds(2000);
  limits.total = milliseconds(4000);
  limits.ca_file = test::SitesCaFile();
  return limits;
}

FetchResult Fetch(const std::string& url, const FetchLimits& limits = Limits()) {
  return FetchForFrame(url, limits, {});
}

std::optional<std::string> Field(const FetchResult& result, std::string_view name) {
  for (const HeaderField& field : result.headers) {
    if (field.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), field.name.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return field.value;
    }
  }
  return std::nullopt;
}

class SiteFetchTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::SitesReady()) << "run under tests/support/sites.py"; }
};

// Every case of the framing table comes back with exactly the fields the site
// sent, in order, repeated ones included, over HTTP and over HTTPS.
TEST_F(SiteFetchTest, BringsBackEveryCasesFields) {
  const int count = test::SitesCaseCount();
  ASSERT_GT(count, 40);
  for (const std::string& site : {test::Site("HTTP"), test::Site("HTTPS")}) {
    for (int n = 0; n < count; ++n) {
      const std::string url = site + "/case/" + std::to_string(n);
      const FetchResult result = Fetch(url);
      ASSERT_EQ(result.failure, CheckFailure::None) << url;
      EXPECT_EQ(result.status, 200) << url;
      HeaderFields sent = test::SitesCaseFields(n);
      HeaderFields got;
      for (const HeaderField& field : result.headers) {
        if (std::any_of(sent.begin(), sent.end(),
                        [&field](const HeaderField& s) { return s.name == field.name; })) {
          got.push_back(field);
        }
      }
      ASSERT_EQ(got.size(), sent.size()) << url;
      for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(got[i].name, sent[i].name) << url;
        EXPECT_EQ(got[i].value, sent[i].value) << url;
      }
    }
  }
}

struct FetchCase {
  const char* name;
  std::string site;  // HTTP, HTTPS, UNTRUSTED, CLOSED or a whole URL
  std::string path;
  CheckFailure failure;
  int status;                                // kAnyStatus: whichever
  std::optional<std::string> frame_options;  // the answer's X-Frame-Options
};

// Where the fetch gives up, the last status it saw differs by platform.
constexpr int kAnyStatus = -1;

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchCaseTest : public SiteFetchTest, public testing::WithParamInterface<FetchCase> {};

TEST_P(FetchCaseTest, AnswersAsTheSiteDoes) {
  const FetchCase& c = GetParam();
  const std::string url = c.site.find("://") != std::string::npos ? c.site : test::Site(c.site);
  const FetchResult result = Fetch(url + c.path);
  EXPECT_EQ(result.failure, c.failure);
  if (c.status != kAnyStatus) {
    EXPECT_EQ(result.status, c.status);
  }
  EXPECT_EQ(Field(result, "X-Frame-Options"), c.frame_options);
}

// Case 0 has no fields, case 1 is DENY.
INSTANTIATE_TEST_SUITE_P(
    Cases, FetchCaseTest,
    testing::Values(
        // Only the final answer counts, not the redirects' own fields.
        FetchCase{"RedirectsFollowed", "HTTP", "/redirect/3/case/0", CheckFailure::None, 200, {}},
        FetchCase{"RedirectsToADeny", "HTTPS", "/redirect/9/case/1", CheckFailure::None, 200,
                  "DENY"},
        FetchCase{"HttpToHttps", "HTTP", "/to-https/case/1", CheckFailure::None, 200, "DENY"},
        FetchCase{"HttpsToHttp", "HTTPS", "/to-http/case/0", CheckFailure::None, 200, {}},
        FetchCase{"TooManyRedirects",
                  "HTTP",
                  "/redirect/11/case/0",
                  CheckFailure::Redirects,
                  kAnyStatus,
                  {}},
        FetchCase{"RedirectLoop", "HTTP", "/loop", CheckFailure::Redirects, kAnyStatus, {}},
        FetchCase{"Forbidden", "HTTP", "/status/403", CheckFailure::None, 403, "DENY"},
        FetchCase{"Unavailable", "HTTPS", "/status/503", CheckFailure::None, 503, "DENY"},
        FetchCase{"NoContent", "HTTP", "/status/204", CheckFailure::None, 204, "DENY"},
        FetchCase{"Challenge", "HTTP", "/challenge", CheckFailure::None, 403, "DENY"},
        // The body is never read: an endless one ends nothing.
        FetchCase{"EndlessBody", "HTTP", "/endless", CheckFailure::None, 200, {}},
        FetchCase{"ConnectionRefused", "CLOSED", "/case/0", CheckFailure::NoConnection, 0, {}},
        FetchCase{"NameNotFound",
                  "http://nicht-vorhanden.invalid",
                  "/",
                  CheckFailure::NameNotFound,
                  0,
                  {}},
        FetchCase{"UnknownCertificateAuthority", "UNTRUSTED", "/case/0", CheckFailure::Tls, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SiteFetchTest, SlowAnswerEndsAtTheTotalTime) {
  FetchLimits limits = Limits();
  limits.total = milliseconds(800);
  const auto start = Clock::now();
  const FetchResult result = Fetch(test::Site("HTTP") + "/slow/5000", limits);
  const auto took = Clock::now() - start;
  EXPECT_EQ(result.failure, CheckFailure::Timeout);
  EXPECT_GE(took, milliseconds(700));
  EXPECT_LT(took, milliseconds(2500));
}

TEST_F(SiteFetchTest, SlowAnswerWithinTheTotalTimeCounts) {
  const FetchResult result = Fetch(test::Site("HTTPS") + "/slow/300");
  EXPECT_EQ(result.failure, CheckFailure::None);
  EXPECT_EQ(Field(result, "X-Frame-Options"), "DENY");
}

// A stop request ends a fetch at once, not at its time limit.
TEST_F(SiteFetchTest, StopEndsAFetchAtOnce) {
  for (const std::string& site : {test::Site("HTTP"), test::Site("HTTPS")}) {
    std::stop_source stop;
    std::jthread stopper([&stop] {
      std::this_thread::sleep_for(milliseconds(300));
      stop.request_stop();
    });
    const auto start = Clock::now();
    const FetchResult result = FetchForFrame(site + "/slow/5000", Limits(), stop.get_token());
    const auto took = Clock::now() - start;
    EXPECT_EQ(result.failure, CheckFailure::Other) << site;
    EXPECT_LT(took, milliseconds(1500)) << site;
  }
  // Already stopped: nothing is asked.
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_EQ(FetchForFrame(test::Site("HTTP") + "/case/0", Limits(), stopped.get_token()).failure,
            CheckFailure::Other);
}

// The request is a frame's navigation as a browser asks for it, and carries
// nothing of the user: no cookie (not even one the site just set), no
// referrer.
TEST_F(SiteFetchTest, AsksAsABrowserAsksForAFrame) {
  for (const std::string path : {"/echo", "/cookie"}) {
    const FetchResult result = Fetch(test::Site("HTTPS") + path);
    ASSERT_EQ(result.failure, CheckFailure::None) << path;
    for (const auto& [name, value] : kFrameRequestFields) {
      EXPECT_EQ(Field(result, "X-Echo-" + std::string(name)), std::string(value)) << name;
    }
    EXPECT_EQ(Field(result, "X-Echo-User-Agent"), std::string(kFetchUserAgent));
    EXPECT_EQ(Field(result, "X-Echo-Cookie"), std::nullopt) << path;
    EXPECT_EQ(Field(result, "X-Echo-Referer"), std::nullopt) << path;
  }
}

TEST(SiteFetchParseTest, ReadsHeaderLines) {
  HeaderFields fields;
  for (const char* line :
       {"HTTP/1.1 200 OK\r\n", "X-Frame-Options:  DENY \r\n", "Content-Security-Policy: a\r\n",
        "\t b\r\n", "no colon\r\n", ": no name\r\n", "bad name: x\r\n", "Empty:\r\n"}) {
    AddHeaderLine(line, fields);
  }
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "X-Frame-Options");
  EXPECT_EQ(fields[0].value, "DENY");
  EXPECT_EQ(fields[1].value, "a b");
  EXPECT_EQ(fields[2].name, "Empty");
  EXPECT_EQ(fields[2].value, "");
  EXPECT_EQ(StatusOfLine("HTTP/1.1 301 Moved\r\n"), 301);
  EXPECT_EQ(StatusOfLine("HTTP/2 200\r\n"), 200);
  EXPECT_EQ(StatusOfLine("HTTP/1.1 20x OK"), 0);
  EXPECT_EQ(StatusOfLine("HTTP/1.1 2000"), 0);
  EXPECT_EQ(StatusOfLine("X-Frame-Options: DENY"), 0);
}

}  // namespace
}  // namespace pirolan
