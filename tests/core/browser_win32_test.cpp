// The browsers of a Windows user that only the Windows side knows: the
// Chromium family, named for the user to set by hand, and Firefox's lock.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "outcome.h"
#include "pirolan/chromium_windows.h"
#include "pirolan/firefox.h"
#include "pirolan/wide.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

TEST(ChromiumWindowsTest, FindsTheFamilyByItsDataFolders) {
  const test::TempDir local;
  const test::TempDir roaming;
  fs::create_directories(local.path() / "Microsoft/Edge/User Data");
  fs::create_directories(local.path() / "Google/Chrome/User Data");
  fs::create_directories(local.path() / "Vivaldi");  // installed, never started
  fs::create_directories(roaming.path() / "Opera Software/Opera Stable");
  const auto dirs =
      chromium::WindowsDataDirectories(test::Utf8Of(local.path()), test::Utf8Of(roaming.path()));
  ASSERT_EQ(dirs.size(), 5u);
  EXPECT_EQ(dirs[2].browser, "Brave");
  EXPECT_EQ(dirs[2].path, test::Utf8Of(local.path()) + "\\BraveSoftware\\Brave-Browser\\User Data");
  browser::Outcome outcome;
  chromium::NameByHand(dirs, outcome);
  EXPECT_EQ(test::Summary(outcome),
            "Microsoft Edge: 0 set, by hand; Google Chrome: 0 set, by hand; Opera: 0 set, by hand");
  EXPECT_EQ(test::EntriesIn(local.path() / "Microsoft/Edge/User Data"), 0u);  // nothing written
  EXPECT_TRUE(chromium::WindowsDataDirectories("", "").empty());
}

// A running Firefox holds parent.lock open and shares it with no one; after
// a crash the file stays behind, unheld.
TEST(FirefoxLockTest, ParentLockHeldOpenIsARunningFirefox) {
  const test::TempDir profile;
  const std::string lock = profile.File("parent.lock");
  EXPECT_FALSE(firefox::ProfileInUse(test::Utf8Of(profile.path())));
  const HANDLE held = ::CreateFileW(win32::Wide(lock).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(firefox::ProfileInUse(test::Utf8Of(profile.path())));
  ::CloseHandle(held);
  test::WriteBytes(lock, "");
  EXPECT_FALSE(firefox::ProfileInUse(test::Utf8Of(profile.path())));
}

}  // namespace
}  // namespace pirolan
