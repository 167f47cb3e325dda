// The file-system helpers every part of the program shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

struct JoinCase {
  const char* name;
  const char* dir;
  const char* below;
  const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinPathTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, JoinsWithTheFoldersOwnSeparator) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(JoinPath(c.dir, c.below), c.joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathTest,
    testing::Values(JoinCase{"Posix", "/home/anna", ".local/share", "/home/anna/.local/share"},
                    JoinCase{"TrailingSlash", "/home/anna/", "x", "/home/anna/x"},
                    JoinCase{"TrailingSlashesCountOnce", "/daten//", "pirolan/", "/daten/pirolan/"},
                    JoinCase{"Root", "/", ".config", "/.config"},
                    JoinCase{"EmptyFolder", "", "prl.htm", "prl.htm"},
                    JoinCase{"BackslashInAPosixName", "/tmp", "a\\b", "/tmp/a\\b"},
                    JoinCase{"Windows", "C:\\Users\\anna", "Mozilla/Firefox",
                             "C:\\Users\\anna\\Mozilla\\Firefox"},
                    JoinCase{"WindowsDriveRoot", "C:\\", "prl.htm", "C:\\prl.htm"},
                    JoinCase{"Share", "\\\\srv\\share", "a", "\\\\srv\\share\\a"}),
    [](const auto& p) { return std::string(p.param.name); });

// Without a separator of its own, a folder is joined by the system's.
TEST(JoinPathTest, AFolderWithoutSeparatorTakesTheSystems) {
  EXPECT_EQ(JoinPath("daten", "prl.htm"), std::string("daten") + test::kSep + "prl.htm");
}

TEST(IsDirectoryTest, OnlyForAFolder) {
  test::TempDir dir;
  test::WriteBytes(dir.File("datei"), "x");
  EXPECT_TRUE(IsDirectory(test::Utf8Of(dir.path())));
  EXPECT_FALSE(IsDirectory(dir.File("datei")));
  EXPECT_FALSE(IsDirectory(dir.File("fehlt")));
}

std::string Sep() { return std::string(1, test::kSep); }

TEST(CreateFolderForTest, MakesTheMissingFoldersButNotTheFile) {
  test::TempDir dir;
  const std::string folder = dir.File("share") + Sep() + "pirolan";
  CreateFolderFor(folder + Sep() + "webseiten.txt");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(test::EntriesIn(folder), 0u);
  CreateFolderFor(folder + Sep() + "prl.htm");  // there already: nothing to do
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(CreateFolderForTest, AFileInTheWayIsReportedByFolderName) {
  test::TempDir dir;
  test::WriteBytes(dir.File("share"), "x");
  try {
    CreateFolderFor(dir.File("share") + Sep() + "pirolan" + Sep() + "webseiten.txt");
    ADD_FAILURE() << "no Error";
  } catch (const Error& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Ordner \"" + dir.File("share"), 0), 0u) << text;
    EXPECT_NE(text.find("\" kann nicht erstellt werden. "), std::string::npos) << text;
  }
  EXPECT_TRUE(fs::is_regular_file(dir.File("share")));
}

TEST(CreateFolderTest, MakesTheFolderAndItsParents) {
  test::TempDir dir;
  const std::string folder = dir.File("a") + Sep() + "b" + Sep() + "c";
  CreateFolder(folder);
  EXPECT_TRUE(fs::is_directory(test::PathOf(folder)));
  CreateFolder(folder);  // there already: nothing to do
  EXPECT_EQ(test::EntriesIn(test::PathOf(folder)), 0u);
}

}  // namespace
}  // namespace pirolan
