#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "pirolan/fileio.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

TEST(SaveFileTest, SymbolicLinkKeepsPointingAtItsUpdatedFile) {
  test::TempDir dir;
  const std::string real = dir.File("real.txt");
  const std::string link = dir.File("webseiten.txt");
  test::WriteBytes(real, "old");
  fs::create_symlink(real, link);
  WriteWholeFile(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(real), "new");
}

TEST(SaveFileTest, NewFileGetsTheUsualModeNotATemporaryOne) {
  test::TempDir dir;
  const std::string path = dir.File("webseiten.txt");
  const mode_t old_mask = ::umask(022);
  WriteWholeFile(path, "a");
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace pirolan

#include <clocale>

#include "pirolan/error.h"

namespace pirolan {
namespace {

// The C library's texts follow the user's language; the test script
// generates the German locale so this runs everywhere.
TEST(SystemErrorTextTest, FollowsTheUsersLanguage) {
  const std::string old = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "run: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
  const std::string text = SystemErrorText(2);
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(text, "Datei oder Verzeichnis nicht gefunden");
}

}  // namespace
}  // namespace pirolan
