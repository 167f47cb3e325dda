#include <windows.h>

#include <gtest/gtest.h>

#include "pirolan/error.h"
#include "pirolan/pagelist.h"
#include "pirolan/progdir.h"
#include "pirolan/text.h"
#include "testutil.h"

namespace pirolan {
namespace {

TEST(SaveFileWin32Test, HiddenListFileIsReplacedByANormalOne) {
  test::TempDir dir;
  const std::string path = dir.File(kListFileName);
  test::WriteBytes(path, "old\r\n");
  ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
  StringList list;
  list.Add("new");
  SaveList(path, list);
  EXPECT_EQ(test::ReadBytes(path), "new\r\n");
  EXPECT_EQ(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(SaveFileWin32Test, ListFileOpenedByAnotherReaderCanStillBeRead) {
  test::TempDir dir;
  const std::string path = dir.File(kListFileName);
  test::WriteBytes(path, "a\r\n");
  HANDLE other = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  StringList list;
  LoadList(path, list);
  ::CloseHandle(other);
  EXPECT_EQ(list.Count(), 1u);
}

TEST(ProgramDirectoryWin32Test, CutsAfterLastBackslashOrDriveColon) {
  EXPECT_EQ(DirectoryOf("C:\\Programme\\Pirolan\\Pirolan.exe"), "C:\\Programme\\Pirolan\\");
  EXPECT_EQ(DirectoryOf("C:Pirolan.exe"), "C:");
  EXPECT_EQ(DirectoryOf("\\\\srv\\share\\p.exe"), "\\\\srv\\share\\");
}

TEST(AnsiTextTest, EntriesAreAnsiBytesAndForeignLettersAreRefused) {
  ASSERT_EQ(::GetACP(), 1252u) << "the test runs with a Western European code page";
  EXPECT_EQ(EntryFromUtf8("http://m\u00FCnchen.de/"), "http://m\xFCnchen.de/");
  EXPECT_EQ(EntryToUtf8("\x80\xFC"), "\u20AC\u00FC");
  EXPECT_THROW(EntryFromUtf8("\u0141\u00F3d\u017A"), Error);
  EXPECT_THROW(EntryFromUtf8("\xC3("), Error);
}

}  // namespace
}  // namespace pirolan
