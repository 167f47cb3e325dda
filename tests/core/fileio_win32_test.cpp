#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "pirolan/text.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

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

// Owner-only is a POSIX mode: on Windows a new file is made as any other.
TEST(SaveFileWin32Test, OwnerOnlyMakesANewFileAsUsual) {
  test::TempDir dir;
  WriteWholeFile(dir.File("shared"), "x");
  WriteWholeFile(dir.File("own"), "x", NewFile::OwnerOnly);
  EXPECT_EQ(test::ReadBytes(dir.File("own")), "x");
  EXPECT_EQ(::GetFileAttributesW(test::PathOf(dir.File("own")).c_str()),
            ::GetFileAttributesW(test::PathOf(dir.File("shared")).c_str()));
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

// "w" and the Greek delta, which no ANSI code page of a Western system holds.
constexpr const char* kWideName = "w\xCE\xB4";

// Every file call reaches such a folder by its own name, never by a best-fit
// twin of it ("wd"), which is there too.
TEST(WideNameTest, FilesInAFolderWithoutAnAnsiNameAreReachedAsNamed) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "wd");
  const std::string folder = dir.File(kWideName);
  fs::create_directory(test::PathOf(folder));
  const std::string list = folder + "\\" + kListFileName;
  const std::string page = folder + "\\" + kPageFileName;
  StringList entries;
  EXPECT_EQ(test::ErrorOf([&] { LoadList(list, entries); }),
            "Datei " + list + " kann nicht geöffnet werden. " + SystemErrorText(test::kNotFound));
  entries.Add("http://a/");
  SaveList(list, entries);
  EXPECT_EQ(test::ReadBytes(list), "http://a/\r\n");
  StringList back;
  EXPECT_TRUE(LoadList(list, back));
  EXPECT_EQ(back, entries);
  WriteStartPage(page, BuildStartPage(entries));
  EXPECT_TRUE(fs::is_regular_file(test::PathOf(page)));
  EXPECT_EQ(AbsolutePath(list), list);
  MoveAside(list, list + ".bak");
  EXPECT_TRUE(FileExists(list + ".bak"));
  EXPECT_FALSE(FileExists(list));
  EXPECT_EQ(test::EntriesIn(test::PathOf(folder)), 2u);
  EXPECT_TRUE(fs::is_empty(dir.path() / "wd"));
}

// A copy of this program, run from such a folder with its best-fit twin
// beside it, finds its own folder (ProgramDirectoryTest checks that the
// executable is in it).
TEST(ProgramDirectoryWin32Test, FolderWithoutAnAnsiNameIsFoundAsNamed) {
  std::wstring self(32768, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  test::TempDir dir;
  fs::create_directory(dir.path() / "wd");
  const fs::path folder = test::PathOf(dir.File(kWideName));
  fs::create_directory(folder);
  const fs::path copy = folder / "core_tests.exe";
  fs::copy_file(fs::path(self), copy);
  std::wstring command = L"\"" + copy.wstring() + L"\" --gtest_filter=ProgramDirectoryTest.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
  ::WaitForSingleObject(process.hProcess, 120000);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u);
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
