#include "pirolan/address.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "testutil.h"

namespace pirolan {
namespace {

struct HostCase {
  const char* entry;
  bool host;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << testing::PrintToString(c.entry); }

class LooksLikeHostTest : public testing::TestWithParam<HostCase> {};

TEST_P(LooksLikeHostTest, ReadsAsAnAddressBarDoes) {
  EXPECT_EQ(LooksLikeHost(GetParam().entry), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LooksLikeHostTest,
    testing::Values(HostCase{"www.spiegel.de", true}, HostCase{"spiegel.de/politik", true},
                    HostCase{"example.com?q=1", true}, HostCase{"example.com#oben", true},
                    HostCase{"sub-domain.example-1.de/", true},
                    HostCase{"example.com:8080", true},  // host:port, not a scheme
                    HostCase{"example.com:8080/pfad", true}, HostCase{"1.2.3.4", true},
                    HostCase{"m\xFCnchen.de", true},  // Windows-1252 ü
                    HostCase{"seite.htm", true},      // unless the file exists (PageAddress)
                    HostCase{"abc", false},           // no dot
                    HostCase{"localhost:8080", false}, HostCase{"http://www.x.de", false},
                    HostCase{"https:www.x.de", false}, HostCase{"mailto:a@b.de", false},
                    HostCase{"javascript:alert(1)", false},
                    HostCase{"example.com:", false},  // a port has digits
                    HostCase{"example.com:65536", false}, HostCase{"example.com:80x", false},
                    HostCase{"example.com:99999999999", false}, HostCase{"www..de", false},
                    HostCase{".example.com", false}, HostCase{"example.com.", false},
                    HostCase{" www.x.de", false}, HostCase{"www.x.de ", false},
                    HostCase{"www.x.de\\pfad", false}, HostCase{"a_b.de", false},
                    HostCase{"C:\\Seiten\\a.htm", false}, HostCase{"//www.x.de", false},
                    HostCase{"", false}, HostCase{"x\xD7y.de", false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// The page's folder decides for entries that could name a file beside it.
TEST(PageAddressTest, CompletesHostsThatNameNoFileBesideThePage) {
  test::TempDir dir;
  const std::string folder = dir.File("");
  test::WriteBytes(dir.File("seite.htm"), "<p>hier</p>");
  std::filesystem::create_directory(dir.path() / "ordner.d");
  test::WriteBytes(dir.File("gr\xC3\xBCn.htm"), "");  // the file system's UTF-8
  EXPECT_EQ(PageAddress("www.spiegel.de", folder), "https://www.spiegel.de");
  EXPECT_EQ(PageAddress("spiegel.de/a?b#c", folder), "https://spiegel.de/a?b#c");
  EXPECT_EQ(PageAddress("example.com:8080", folder), "https://example.com:8080");
  EXPECT_EQ(PageAddress("seite.htm", folder), "seite.htm");
  EXPECT_EQ(PageAddress("seite.htm?x=1", folder), "seite.htm?x=1");
  EXPECT_EQ(PageAddress("ordner.d/index.html", folder), "ordner.d/index.html");
  EXPECT_EQ(PageAddress("gr\xFCn.htm", folder), "gr\xFCn.htm");  // the entry's Windows-1252
  EXPECT_EQ(PageAddress("andere.htm", folder), "https://andere.htm");
  EXPECT_EQ(PageAddress("abc", folder), "abc");
  EXPECT_EQ(PageAddress("http://a.example/", folder), "http://a.example/");
  EXPECT_EQ(PageAddress("", folder), "");
}

struct UrlCase {
  const char* address;
  const char* url;  // nullptr: none
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << testing::PrintToString(c.address); }

class WebUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(WebUrlTest, IsWhatTheBrowserAsksFor) {
  const std::optional<std::string> url = WebUrl(GetParam().address);
  if (GetParam().url == nullptr) {
    EXPECT_EQ(url, std::nullopt);
  } else {
    EXPECT_EQ(url, std::optional<std::string>(GetParam().url));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebUrlTest,
    testing::Values(UrlCase{"http://a.example/", "http://a.example/"},
                    UrlCase{"HTTPS://A.example/Pfad", "https://A.example/Pfad"},
                    UrlCase{"  https://a.example/x  ", "https://a.example/x"},
                    UrlCase{"https://a.example/a\tb", "https://a.example/ab"},
                    UrlCase{"https://a.example/seite#teil", "https://a.example/seite"},
                    UrlCase{"https:\\\\a.example\\x", "https://a.example/x"},
                    UrlCase{"https:a.example", "https://a.example"},
                    UrlCase{"https://a.example/gr\xFCn?q=\xE4 b",
                            "https://a.example/gr%C3%BCn?q=%C3%A4%20b"},
                    UrlCase{"https://m\xFCnchen.de/", "https://m\xC3\xBCnchen.de/"},
                    UrlCase{"https://a.example/\"<>", "https://a.example/%22%3C%3E"},
                    UrlCase{"https://a.example:8443", "https://a.example:8443"},
                    UrlCase{"https://", nullptr}, UrlCase{"https:///", nullptr},
                    UrlCase{"ftp://a.example/", nullptr}, UrlCase{"www.a.example", nullptr},
                    UrlCase{"file:///C:/x.htm", nullptr}, UrlCase{"httpx://a", nullptr},
                    UrlCase{"", nullptr}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

}  // namespace
}  // namespace pirolan
