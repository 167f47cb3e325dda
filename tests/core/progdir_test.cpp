#include "pirolan/progdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "pirolan/error.h"
#include "pirolan/filesdir.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

// The test program runs from its build folder, or from a copy in a folder
// whose name has no ANSI form (ProgramDirectoryWin32Test).
TEST(ProgramDirectoryTest, IsTheTestExecutablesDirectoryWithSeparator) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), test::kSep);
  EXPECT_TRUE(test::PathOf(dir).is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(test::PathOf(dir + "core_tests" + test::kExeSuffix)))
      << dir;
}

// The tests run from the build tree, never from the folder they would be
// installed to.
TEST(FilesDirectoryTest, AProgramOutsideItsInstallFolderKeepsItsFilesBesideItself) {
  EXPECT_EQ(FilesDirectory(), ProgramDirectory());
}

struct FilesCase {
  const char* name;
  const char* program_dir;
  const char* install_bin_dir;
  const char* xdg_data_home;
  const char* home;
  const char* files_dir;
};

void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

class FilesDirectoryForTest : public testing::TestWithParam<FilesCase> {};

TEST_P(FilesDirectoryForTest, Decides) {
  const FilesCase& c = GetParam();
  EXPECT_EQ(FilesDirectoryFor(c.program_dir, c.install_bin_dir, c.xdg_data_home, c.home),
            c.files_dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesDirectoryForTest,
    testing::Values(FilesCase{"InstalledUsesHomesDataFolder", "/usr/bin/", "/usr/bin", "",
                              "/home/anna", "/home/anna/.local/share/pirolan/"},
                    FilesCase{"InstalledFollowsXdgDataHome", "/usr/bin/", "/usr/bin/",
                              "/daten/anna", "/home/anna", "/daten/anna/pirolan/"},
                    FilesCase{"TrailingSlashesAreDropped", "/usr/bin/", "/usr/bin", "/daten/anna//",
                              "/home/anna/", "/daten/anna/pirolan/"},
                    FilesCase{"RelativeXdgDataHomeIsIgnored", "/usr/bin/", "/usr/bin", "daten",
                              "/home/anna", "/home/anna/.local/share/pirolan/"},
                    FilesCase{"OtherPrefix", "/opt/pirolan/bin/", "/opt/pirolan/bin", "", "/root",
                              "/root/.local/share/pirolan/"},
                    FilesCase{"BuildTreeKeepsFilesBesideProgram", "/home/anna/pirolan/build/app/",
                              "/usr/bin", "", "/home/anna", "/home/anna/pirolan/build/app/"},
                    FilesCase{"BelowTheInstallFolderIsNotInstalled", "/usr/bin/alt/", "/usr/bin",
                              "", "/home/anna", "/usr/bin/alt/"},
                    FilesCase{"ANameStartingLikeTheInstallFolderIsNotIt", "/usr/bin2/", "/usr/bin",
                              "", "/home/anna", "/usr/bin2/"},
                    FilesCase{"NoInstallFolderKnown", "/usr/bin/", "", "", "/home/anna",
                              "/usr/bin/"},
                    FilesCase{"NotInstalledNeedsNoHome", "/tmp/p/", "/usr/bin", "", "", "/tmp/p/"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FilesDirectoryForTest, InstalledWithoutAnyHomeIsRefusedNotRelative) {
  for (const char* home : {"", "relativ/heim"}) {
    SCOPED_TRACE(home);
    try {
      FilesDirectoryFor("/usr/bin/", "/usr/bin", "daten", home);
      ADD_FAILURE() << "no Error";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), std::string(msg::kNoDataFolder));
    }
  }
}

}  // namespace
}  // namespace pirolan
