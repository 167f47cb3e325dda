// The fetch on Linux takes its proxy from the environment and its
// certificates from the system's store, as other Linux programs do.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "pirolan/sitefetch.h"
#include "sites.h"

namespace pirolan {
namespace {

bool HasField(const FetchResult& result, std::string_view name, std::string_view value) {
  return std::any_of(result.headers.begin(), result.headers.end(),
                     [&](const HeaderField& f) { return f.name == name && f.value == value; });
}

TEST(SiteFetchPosixTest, GoesThroughTheProxyOfTheEnvironment) {
  ASSERT_TRUE(test::SitesReady()) << "run under tests/support/sites.py";
  const std::string url = "http://proxied.example/case/1";
  ASSERT_EQ(::setenv("http_proxy", test::Site("PROXY").c_str(), 1), 0);
  const FetchResult proxied = FetchForFrame(url, {}, {});
  ::unsetenv("http_proxy");
  EXPECT_EQ(proxied.failure, CheckFailure::None);
  EXPECT_TRUE(HasField(proxied, "X-Proxied", url));
  EXPECT_TRUE(HasField(proxied, "X-Frame-Options", "DENY"));
  // Without it, the name is asked for and not found.
  EXPECT_EQ(FetchForFrame(url, {}, {}).failure, CheckFailure::NameNotFound);
}

// The test CA is in no system store: trusted only when named.
TEST(SiteFetchPosixTest, TrustsTheSystemsCertificates) {
  ASSERT_TRUE(test::SitesReady()) << "run under tests/support/sites.py";
  const std::string url = test::Site("HTTPS") + "/case/0";
  EXPECT_EQ(FetchForFrame(url, {}, {}).failure, CheckFailure::Tls);
  FetchLimits limits;
  limits.ca_file = test::SitesCaFile();
  EXPECT_EQ(FetchForFrame(url, limits, {}).failure, CheckFailure::None);
}

}  // namespace
}  // namespace pirolan
