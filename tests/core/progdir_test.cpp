#include "pirolan/progdir.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace pirolan
