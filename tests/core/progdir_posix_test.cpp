#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "pirolan/fileio.h"
#include "testutil.h"

namespace pirolan {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The user's data folder holds the list: no one else may look in.
TEST(CreateFolderForPosixTest, NewFoldersAreTheUsersAloneOldOnesKeepTheirMode) {
  test::TempDir dir;
  const std::string old = dir.File("home");
  ::mkdir(old.c_str(), 0755);
  const mode_t old_mask = ::umask(022);
  CreateFolderFor(old + "/.local/share/pirolan/webseiten.txt");
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(old), 0755u);
  for (const char* made : {"/.local", "/.local/share", "/.local/share/pirolan"}) {
    EXPECT_EQ(ModeOf(old + made), 0700u) << made;
  }
}

}  // namespace
}  // namespace pirolan
