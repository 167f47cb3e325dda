#include "pirolan/progdir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform.h"

namespace pirolan {
namespace {

TEST(ProgramDirectoryTest, IsTheTestExecutablesDirectoryWithSeparator) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), test::kSep);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_TRUE(std::filesystem::path(dir).is_absolute());
}

}  // namespace
}  // namespace pirolan
