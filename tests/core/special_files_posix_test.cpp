// Pipes and devices where the program expects its files: never wait on one,
// never write into or replace one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

#include "browser_sandbox.h"
#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

// A hang fails the test run instead of stalling it.
class Watchdog {
 public:
  Watchdog() { ::alarm(20); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() { ::alarm(0); }
};

void MakeFifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

TEST(SpecialFileTest, ListFileThatIsAPipeIsRefusedAtOnce) {
  test::TempDir dir;
  const std::string path = dir.File(kListFileName);
  MakeFifo(path);
  StringList list;
  list.Add("kept");
  const Watchdog watchdog;
  EXPECT_EQ(test::ErrorOf([&] { LoadList(path, list); }),
            "Datei " + path + " kann nicht geöffnet werden. Keine reguläre Datei");
  EXPECT_EQ(list.Count(), 1u);
}

struct SaveCase {
  const char* name;
  bool through_link;  // the path is a symbolic link to the pipe
  bool page;          // the start page rather than the list
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SpecialSaveTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SpecialSaveTest, PipeIsNeitherWrittenNorReplaced) {
  test::TempDir dir;
  const std::string fifo = dir.File("pipe");
  MakeFifo(fifo);
  std::string path = fifo;
  if (GetParam().through_link) {
    path = dir.File(GetParam().page ? kPageFileName : kListFileName);
    fs::create_symlink(fifo, path);
  }
  StringList list;
  list.Add("http://a/");
  const Watchdog watchdog;
  const std::string message = test::ErrorOf([&] {
    if (GetParam().page) {
      WriteStartPage(path, BuildStartPage(list));
    } else {
      SaveList(path, list);
    }
  });
  EXPECT_EQ(message, "Datei \"" + path + "\" kann nicht erstellt werden. Keine reguläre Datei");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(test::EntriesIn(dir.path()), GetParam().through_link ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialSaveTest,
                         testing::Values(SaveCase{"ListIsAPipe", false, false},
                                         SaveCase{"ListLinksToAPipe", true, false},
                                         SaveCase{"PageLinksToAPipe", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The browser's files go through the same reader: a pipe in their place
// costs that browser's setting, never the program's life.
struct BrowserFile {
  const char* name;
  const char* path;  // below the Firefox folder of the sandbox's home
};

void PrintTo(const BrowserFile& c, std::ostream* os) { *os << c.name; }

class BrowserFileTest : public testing::TestWithParam<BrowserFile> {};

TEST_P(BrowserFileTest, PipeIsSkippedAtOnce) {
  const test::BrowserSandbox browser;
  const std::string fifo =
      std::string(std::getenv("HOME")) + "/.mozilla/firefox/" + GetParam().path;
  MakeFifo(fifo);
  const Watchdog watchdog;
  const browser::Outcome outcome = SetBrowserStartPage("/tmp/prl.htm");
  ASSERT_EQ(outcome.reports().size(), 1u);
  EXPECT_EQ(outcome.reports()[0].set, 0);
  ASSERT_EQ(outcome.reports()[0].failures.size(), 1u);
  EXPECT_NE(outcome.reports()[0].failures[0].detail.find("Keine reguläre Datei"),
            std::string::npos);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(Files, BrowserFileTest,
                         testing::Values(BrowserFile{"ProfilesIni", "profiles.ini"},
                                         BrowserFile{"InstallsIni", "installs.ini"},
                                         BrowserFile{"UserJs", "test.default-esr/user.js"},
                                         BrowserFile{"PrefsJs", "test.default-esr/prefs.js"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pirolan
