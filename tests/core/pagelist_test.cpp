#include "pirolan/pagelist.h"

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
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

StringList ListOf(std::initializer_list<std::string_view> entries) {
  StringList list;
  for (auto e : entries) list.Add(e);
  return list;
}

TEST(LoadListTest, ReadsEntriesInFileOrder) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  WriteBytes(path, "http://a/\r\n\r\n b \nhttp://c/");
  StringList list = ListOf({"old"});
  LoadList(path, list);
  EXPECT_EQ(list, ListOf({"http://a/", "", " b ", "http://c/"}));
}

TEST(LoadListTest, MissingFileFailsWithOpenMessageAndKeepsList) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  StringList list = ListOf({"kept"});
  EXPECT_EQ(test::ErrorOf([&] { LoadList(path, list); }), "Datei " + AbsolutePath(path) +
                                                              " kann nicht geöffnet werden. " +
                                                              SystemErrorText(test::kNotFound));
  EXPECT_EQ(list, ListOf({"kept"}));
  EXPECT_FALSE(FileExists(path));
}

TEST(LoadListTest, RelativePathIsShownAbsolute) {
  TempDir dir;
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  StringList list;
  const std::string message = test::ErrorOf([&] { LoadList("webseiten.txt", list); });
  fs::current_path(old);
  EXPECT_EQ(
      message.rfind("Datei " + (fs::absolute(dir.path()) / "webseiten.txt").string() + " kann", 0),
      0u)
      << message;
}

TEST(LoadListTest, ZeroByteFileIsEmptyList) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  WriteBytes(path, "");
  StringList list = ListOf({"x"});
  LoadList(path, list);
  EXPECT_EQ(list.Count(), 0u);
}

// A NUL ends the list; the caller learns that the file holds more.
TEST(LoadListTest, SaysWhetherTheListTookTheWholeFile) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  WriteBytes(path, std::string("a\r\n\0b\r\n", 7));
  StringList list;
  EXPECT_FALSE(LoadList(path, list));
  EXPECT_EQ(list, ListOf({"a"}));
  WriteBytes(path, "a\r\nb");
  EXPECT_TRUE(LoadList(path, list));
  EXPECT_EQ(list, ListOf({"a", "b"}));
}

// A file larger than the process can hold fails with a German reason before
// anything is read or changed. On 32 bits the sizes meet the size arithmetic
// itself (one byte more would wrap to zero; over 4 GiB, the size would be cut
// to a few bytes); 1 TiB meets a failing allocation on every platform.
TEST(LoadListTest, FileTooLargeForMemoryFailsInGermanAndChangesNothing) {
  if (!test::kTerabyteBufferFails) GTEST_SKIP() << "this system grants a 1 TiB buffer";
  std::vector<std::uintmax_t> sizes;
  if (sizeof(std::size_t) == 4) sizes = {0xFFFFFFFFu, 0x100000005u};
  sizes.push_back(std::uintmax_t{1} << 40);
  for (const std::uintmax_t size : sizes) {
    SCOPED_TRACE(size);
    TempDir dir;
    const std::string path = dir.File(kListFileName);
    test::WriteSparse(path, "http://a/\r\n", size);
    StringList list = ListOf({"kept"});
    EXPECT_EQ(
        test::ErrorOf([&] { LoadList(path, list); }),
        "Datei " + AbsolutePath(path) + " kann nicht geöffnet werden. Zu wenig Arbeitsspeicher");
    EXPECT_EQ(list, ListOf({"kept"}));
    EXPECT_EQ(fs::file_size(path), size);
  }
}

// Over 4 GiB with a NUL early on: the list ends at the NUL, and an entry added
// after it is stored as typed (32-bit offsets once wrapped here and gave NUL
// bytes). Reads 4 GiB of zeros where the process can hold them.
TEST(LoadListTest, HugeFileCutByAnEarlyNulTakesNewEntries) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  test::WriteSparse(path, "http://a/\r\n", (std::uintmax_t{1} << 32) + 16);
  StringList list;
  if (sizeof(std::size_t) == 4) {
    EXPECT_EQ(
        test::ErrorOf([&] { LoadList(path, list); }),
        "Datei " + AbsolutePath(path) + " kann nicht geöffnet werden. Zu wenig Arbeitsspeicher");
    return;
  }
  EXPECT_FALSE(LoadList(path, list));
  list.Add("http://b/");
  EXPECT_EQ(list, ListOf({"http://a/", "http://b/"}));
  SaveList(path, list);
  EXPECT_EQ(ReadBytes(path), "http://a/\r\nhttp://b/\r\n");
}

struct SaveCase {
  const char* name;
  std::vector<std::string> entries;
  std::string bytes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveListTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveListTest, WritesExactBytesAndReadsBack) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  WriteBytes(path, "an older and much longer content that must disappear\r\n");
  StringList list;
  for (const auto& e : GetParam().entries) list.Add(e);
  SaveList(path, list);
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
  StringList back;
  LoadList(path, back);
  EXPECT_EQ(back, list);
  EXPECT_EQ(test::EntriesIn(dir.path()), 1u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveListTest,
    testing::Values(SaveCase{"Empty", {}, ""}, SaveCase{"One", {"http://a/"}, "http://a/\r\n"},
                    SaveCase{"EmptyEntryInside", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
                    SaveCase{"Blanks", {" ", "  x  "}, " \r\n  x  \r\n"},
                    SaveCase{"Duplicates", {"a", "a"}, "a\r\na\r\n"},
                    SaveCase{"Cp1252Bytes",
                             {"http://m\xFC"
                              "nchen.de/"},
                             "http://m\xFC"
                             "nchen.de/\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SaveListTest, CreatesMissingFile) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  SaveList(path, ListOf({"a"}));
  EXPECT_EQ(ReadBytes(path), "a\r\n");
}

TEST(SaveListTest, ReadOnlyFileFailsWithCreateMessageAndStaysAsItWas) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  WriteBytes(path, "old\r\n");
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(test::ErrorOf([&] { SaveList(path, ListOf({"new"})); }),
            "Datei \"" + AbsolutePath(path) + "\" kann nicht erstellt werden. " +
                SystemErrorText(test::kAccessDenied));
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(test::EntriesIn(dir.path()), 1u);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

TEST(SaveListTest, MissingDirectoryFailsWithCreateMessage) {
  TempDir dir;
  const std::string path = dir.File("absent") + test::kSep + kListFileName;
  EXPECT_EQ(test::ErrorOf([&] { SaveList(path, ListOf({"a"})); }),
            "Datei \"" + AbsolutePath(path) + "\" kann nicht erstellt werden. " +
                SystemErrorText(test::kPathNotFound));
}

TEST(SaveListTest, DirectoryInTheWayFailsWithCreateMessage) {
  TempDir dir;
  const std::string path = dir.File(kListFileName);
  fs::create_directory(path);
  const std::string message = test::ErrorOf([&] { SaveList(path, ListOf({"a"})); });
  EXPECT_EQ(message.rfind("Datei \"" + AbsolutePath(path) + "\" kann nicht erstellt werden. ", 0),
            0u)
      << message;
  EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
}  // namespace pirolan
