#include "pirolan/startpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "testutil.h"

namespace pirolan {
namespace {

using test::ReadBytes;

const std::string kHead = "<html><head><title>Pirolan 1.0</title></head><body>\r\n";
const std::string kPrefix = "<iframe height=\"768\" width=\"980\" src=\"";
const std::string kSuffix =
    "\">Ihr Browser unterst\xFCtzt leider keine iFrames.</iframe>\r\n<hr>\r\n";

struct PageCase {
  const char* name;
  std::vector<std::string> entries;
  std::string bytes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class StartPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(StartPageTest, WritesExactBytes) {
  test::TempDir dir;
  const std::string path = dir.File(kPageFileName);
  test::WriteBytes(path, std::string(10000, 'x'));  // an earlier, longer page
  StringList entries;
  for (const auto& e : GetParam().entries) entries.Add(e);
  const StartPageLines lines = BuildStartPage(entries);
  ASSERT_EQ(lines.Count(), 1 + 2 * entries.Count());
  std::string joined;
  for (std::size_t i = 0; i < lines.Count(); ++i) joined += lines[i] + "\r\n";
  EXPECT_EQ(joined, GetParam().bytes);
  WriteStartPage(path, lines);
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
  EXPECT_EQ(test::EntriesIn(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPageTest,
    testing::Values(
        PageCase{"NoEntries", {}, kHead},
        PageCase{"One", {"abc"}, kHead + kPrefix + "abc" + kSuffix},
        PageCase{"EmptyEntry", {""}, kHead + kPrefix + kSuffix},
        PageCase{"TwoEqual",
                 {"http://a/", "http://a/"},
                 kHead + kPrefix + "http://a/" + kSuffix + kPrefix + "http://a/" + kSuffix},
        PageCase{"BytesKept",
                 {" http://x.de/?q=\xFC '"},
                 kHead + kPrefix + " http://x.de/?q=\xFC '" + kSuffix},
        // Markup characters must not end the attribute or open a tag.
        PageCase{"QuoteEscaped",
                 {"x\" onload=\"alert(1)"},
                 kHead + kPrefix + "x&quot; onload=&quot;alert(1)" + kSuffix},
        PageCase{
            "AllEscaped", {"a&b<c>d\"e"}, kHead + kPrefix + "a&amp;b&lt;c&gt;d&quot;e" + kSuffix},
        PageCase{"ReferenceNotDecoded", {"&quot;"}, kHead + kPrefix + "&amp;quot;" + kSuffix}),
    [](const auto& p) { return std::string(p.param.name); });

// The escape check looks at several bytes at once: every byte value, at every
// place of a word and of the tail, is escaped exactly when it is markup.
TEST(StartPageTest, EscapesMarkupWhereverItStands) {
  StringList entries;
  std::string expected = kHead;
  for (int value = 1; value < 256; ++value) {
    const char c = static_cast<char>(value);
    if (c == '\r' || c == '\n') continue;  // no entry holds a line break
    std::string written(1, c);
    if (c == '&') written = "&amp;";
    if (c == '"') written = "&quot;";
    if (c == '<') written = "&lt;";
    if (c == '>') written = "&gt;";
    for (std::size_t at = 0; at < 19; ++at) {
      std::string entry(19, 'a');
      entry[at] = c;
      entries.Add(entry);
      expected += kPrefix + std::string(at, 'a') + written + std::string(18 - at, 'a') + kSuffix;
    }
  }
  test::TempDir dir;
  const std::string path = dir.File(kPageFileName);
  WriteStartPage(path, BuildStartPage(entries));
  EXPECT_EQ(ReadBytes(path), expected);
  const StartPageLines lines = BuildStartPage(entries);
  std::string joined;
  for (std::size_t i = 0; i < lines.Count(); ++i) joined += lines[i] + "\r\n";
  EXPECT_EQ(joined, expected);
}

TEST(StartPageTest, SecondWriteLeavesOnlySecondResult) {
  test::TempDir dir;
  const std::string path = dir.File(kPageFileName);
  StringList entries;
  entries.Add("http://first/");
  entries.Add("http://second/");
  WriteStartPage(path, BuildStartPage(entries));
  entries.Delete(0);
  WriteStartPage(path, BuildStartPage(entries));
  EXPECT_EQ(ReadBytes(path), kHead + kPrefix + "http://second/" + kSuffix);
}

TEST(StartPageTest, ReadOnlyPageFailsWithCreateMessage) {
  test::TempDir dir;
  const std::string path = dir.File(kPageFileName);
  test::WriteBytes(path, "old");
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  StringList entries;
  entries.Add("a");
  try {
    WriteStartPage(path, BuildStartPage(entries));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Datei \"" + AbsolutePath(path) + "\" kann nicht erstellt werden. ", 0),
              0u)
        << e.what();
  }
  EXPECT_EQ(ReadBytes(path), "old");
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

// Entries typed without a scheme: "https://" where the entry looks like a
// host name and names nothing beside the page; every other frame line as
// before. A site that refuses frames gets a link line instead; the head
// line, the count of lines and the rules stay.
TEST(StartPageTest, CompletesHostNamesAndLinksRefusedSites) {
  test::TempDir dir;
  test::WriteBytes(dir.File("seite.htm"), "<p>hier</p>");
  StringList entries;
  for (const char* entry : {"www.spiegel.de", "seite.htm", "abc", "http://a/", "google.de/x?a&b",
                            "http://refused/\"x\"", "http://a/"}) {
    entries.Add(entry);
  }
  std::vector<std::string> asked;
  PageOptions options{dir.File(""), [&asked](std::string_view address) {
                        asked.emplace_back(address);
                        return address == "https://google.de/x?a&b" ||
                               address == "http://refused/\"x\"";
                      }};
  const StartPageLines lines = BuildStartPage(entries, std::move(options));
  const std::string link_end =
      "</a><br>Diese Seite l\xE4sst sich nicht in einem Rahmen anzeigen. Ein Klick auf die "
      "Adresse \xF6"
      "ffnet sie.</p>\r\n<hr>\r\n";
  const std::string expected =
      kHead + kPrefix + "https://www.spiegel.de" + kSuffix + kPrefix + "seite.htm" + kSuffix +
      kPrefix + "abc" + kSuffix + kPrefix + "http://a/" + kSuffix +
      "<p><a href=\"https://google.de/x?a&amp;b\">https://google.de/x?a&amp;b" + link_end +
      "<p><a href=\"http://refused/&quot;x&quot;\">http://refused/&quot;x&quot;" + link_end +
      kPrefix + "http://a/" + kSuffix;
  ASSERT_EQ(lines.Count(), 1 + 2 * entries.Count());
  std::string joined;
  for (std::size_t i = 0; i < lines.Count(); ++i) joined += lines[i] + "\r\n";
  EXPECT_EQ(joined, expected);
  const std::string path = dir.File(kPageFileName);
  WriteStartPage(path, lines);
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "https://www.spiegel.de"), 2);  // line, file
}

}  // namespace
}  // namespace pirolan
