#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "faults.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "platform.h"
#include "testutil.h"
#include "unprivileged.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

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

TEST(IsDirectoryPosixTest, ALinkToAFolderCountsALinkToAFileNot) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "ordner");
  test::WriteBytes(dir.File("datei"), "x");
  fs::create_symlink(dir.path() / "ordner", dir.path() / "zum-ordner");
  fs::create_symlink(dir.path() / "datei", dir.path() / "zur-datei");
  EXPECT_TRUE(IsDirectory(dir.File("zum-ordner")));
  EXPECT_FALSE(IsDirectory(dir.File("zur-datei")));
}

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
  EXPECT_EQ(StatOf(path).st_mode & 0777, 0644u);
}

// A browser's settings are its user's alone: a new file is created owner-only,
// the temporary file too before a byte is in it, whatever the umask allows.
TEST(SaveFileTest, OwnerOnlyNewFileIsTheOwnersFromItsFirstByte) {
  for (const mode_t mask : {022u, 0u}) {
    SCOPED_TRACE(mask);
    test::TempDir dir;
    const std::string path = dir.File("prefs.js");
    const mode_t old_mask = ::umask(mask);
    {
      SaveFile file(path, 1, NewFile::OwnerOnly);
      const fs::directory_entry temp = *fs::directory_iterator(dir.path());
      EXPECT_EQ(StatOf(temp.path().string()).st_mode & 0777, 0600u);
      EXPECT_EQ(temp.file_size(), 0u);
      file.Write("a");
      file.Commit();
    }
    WriteWholeFile(dir.File("user.js"), "b", NewFile::OwnerOnly);
    ::umask(old_mask);
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0600u);
    EXPECT_EQ(StatOf(dir.File("user.js")).st_mode & 0777, 0600u);
    EXPECT_EQ(test::ReadBytes(path), "a");
  }
}

// An existing file keeps its mode, whether shared or private.
TEST(SaveFileTest, OwnerOnlyLeavesAnExistingFilesModeAlone) {
  for (const mode_t mode : {0644u, 0600u, 0664u}) {
    SCOPED_TRACE(mode);
    test::TempDir dir;
    const std::string path = dir.File("Preferences");
    test::WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteWholeFile(path, "new", NewFile::OwnerOnly);
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    EXPECT_EQ(test::ReadBytes(path), "new");
  }
}

// A private list stays private: the replacement has the old file's mode,
// whatever the umask would give a new file.
TEST(SaveFileTest, ReplacementKeepsTheModeOfTheOldFile) {
  for (const mode_t mode : {0600u, 0640u, 0604u, 0660u, 0666u, 0664u, 0200u}) {
    SCOPED_TRACE(mode);
    test::TempDir dir;
    const std::string path = dir.File("webseiten.txt");
    test::WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    const mode_t old_mask = ::umask(022);
    WriteWholeFile(path, "new");
    ::umask(old_mask);
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(test::ReadBytes(path), "new");
  }
}

TEST(SaveFileTest, ReplacementKeepsOwnerAndGroupWhereAllowed) {
  if (!test::CanActAsAnotherUser()) GTEST_SKIP() << "only root may give a file to another user";
  test::TempDir dir;
  const std::string path = dir.File("webseiten.txt");
  test::WriteBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteWholeFile(path, "new");
  const struct stat st = StatOf(path);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(test::ReadBytes(path), "new");
}

// What a user without privileges may save, set up by root: the folder's and
// the file's owner (root) and modes.
struct AccessCase {
  const char* name;
  mode_t folder;
  std::optional<mode_t> file;  // none: no file yet
  bool page;                   // the start page rather than the list
  bool saved;                  // else refused with the file-create message
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class UnprivilegedSaveTest : public testing::TestWithParam<AccessCase> {};

TEST_P(UnprivilegedSaveTest, FollowsWhatTheUserMayWrite) {
  if (!test::CanActAsAnotherUser()) GTEST_SKIP() << "only root can set up another user's files";
  const AccessCase& c = GetParam();
  test::TempDir dir;
  const fs::path folder = dir.path() / "prog";
  fs::create_directory(folder);
  const std::string path = (folder / (c.page ? kPageFileName : kListFileName)).string();
  const std::string old = "old content\r\nthat is longer than the new one\r\n";
  if (c.file) {
    test::WriteBytes(path, old);
    ASSERT_EQ(::chmod(path.c_str(), *c.file), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
  const ino_t inode = c.file ? StatOf(path).st_ino : 0;

  StringList list;
  list.Add("http://neu/");
  const std::string message = test::AsUnprivilegedUser([&]() -> std::string {
    try {
      if (c.page) {
        WriteStartPage(path, BuildStartPage(list));
      } else {
        SaveList(path, list);
      }
      return {};
    } catch (const Error& e) {
      return e.what();
    }
  });

  std::string expected = list.Text();
  if (c.page) {
    expected.clear();
    const StartPageLines lines = BuildStartPage(list);
    for (std::size_t i = 0; i < lines.Count(); ++i) expected += lines[i] + "\r\n";
  }
  if (c.saved) {
    EXPECT_EQ(message, "");
    EXPECT_EQ(test::ReadBytes(path), expected);
    // Written in place: the same file, still root's, with its mode.
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, *c.file);
  } else {
    EXPECT_EQ(message, "Datei \"" + path + "\" kann nicht erstellt werden. " +
                           SystemErrorText(test::kAccessDenied));
    if (c.file) {
      EXPECT_EQ(test::ReadBytes(path), old);
    }
  }
  EXPECT_EQ(test::EntriesIn(folder), c.file ? 1u : 0u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnprivilegedSaveTest,
    testing::Values(
        // The folder is the user's to write, the file is not: it stays as it is.
        AccessCase{"OthersFileInOpenFolder", 0777, 0644, false, false},
        AccessCase{"OthersPageInOpenFolder", 0777, 0644, true, false},
        // No temporary file can be made beside a file the user may write.
        AccessCase{"WritableFileInClosedFolder", 0755, 0666, false, true},
        AccessCase{"WritablePageInClosedFolder", 0755, 0666, true, true},
        // A sticky folder lets only the file's owner replace it.
        AccessCase{"WritableFileInStickyFolder", 01777, 0666, false, true},
        AccessCase{"NoFileInClosedFolder", 0755, std::nullopt, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A list whose file holds exactly bytes bytes (at least 40).
StringList ListOfSize(const std::string& tag, std::size_t bytes) {
  StringList list;
  while (list.TextSize() + 40 < bytes) {
    list.Add("https://" + tag + ".example.org/" + std::to_string(list.Count()));
  }
  list.Add(std::string(bytes - list.TextSize() - 2, 'x'));
  return list;
}

// A real disk of 16 KiB, a folder on it the user may not write, and a
// 7,690-byte list the user may write: the list is rewritten in place, and a
// new list too large for the disk leaves the old one whole.
struct SmallDiskCase {
  const char* name;
  std::size_t bytes;  // of the new list
  bool saved;
};

void PrintTo(const SmallDiskCase& c, std::ostream* os) { *os << c.name; }

class SmallDiskTest : public testing::TestWithParam<SmallDiskCase> {};

TEST_P(SmallDiskTest, InPlaceSaveFitsOrKeepsTheOldList) {
  if (!test::CanActAsAnotherUser()) GTEST_SKIP() << "only root can mount a small disk";
  const SmallDiskCase& c = GetParam();
  test::TempDir dir;
  const std::string disk = dir.File("disk");
  fs::create_directory(disk);
  const std::string path = disk + "/" + kListFileName;
  const std::string old = ListOfSize("alt", 7690).Text();
  const StringList list = ListOfSize("neu", c.bytes);
  const std::string outcome = test::InChildProcess([&]() -> std::string {
    // The disk is mounted in this child's own view of the file system only,
    // and goes with it.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("pirolan-test", disk.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
      return "(no mount)";
    }
    test::WriteBytes(path, old);
    if (::chmod(path.c_str(), 0666) != 0) return "(no chmod)";
    const std::string message =
        test::AsUnprivilegedUser([&] { return test::ErrorOf([&] { SaveList(path, list); }); });
    const std::string now = test::ReadBytes(path);
    const char* content = now == old ? "old" : now == list.Text() ? "new" : "damaged";
    return message + " / " + content + " / " + std::to_string(test::EntriesIn(disk));
  });
  if (outcome == "(no mount)") GTEST_SKIP() << "this system lets no test mount a disk";
  EXPECT_EQ(outcome, c.saved ? "(no error) / new / 1" : "Stream-Schreibfehler / old / 1");
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallDiskTest,
                         testing::Values(SmallDiskCase{"TooLargeForTheDisk", 20000, false},
                                         SmallDiskCase{"GrowsWithinTheDisk", 12000, true},
                                         SmallDiskCase{"Shrinks", 3000, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Where the file system cannot reserve room (posix_fallocate says so, or the
// C library's stand-in fails on a write-only file), zeros written past the
// old end take it: the save goes on, and a disk that fills during them still
// leaves the old file whole.
struct Refusal {
  const char* name;
  int error;  // what posix_fallocate returns
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class NoReservationTest : public testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override { test::WriteBytes(path_, old_); }
  void TearDown() override { test::ClearFaults(); }

  // Saves in place, with the reservation refused with the case's error.
  std::string Save(const StringList& list) {
    test::InjectFault(test::Step::kCreate, 1, test::kAccessDenied);
    test::InjectFault(test::Step::kReserve, 1, static_cast<unsigned long>(GetParam().error));
    return test::ErrorOf([&] { SaveList(path_, list); });
  }

  test::TempDir dir_;
  const std::string path_ = dir_.File(kListFileName);
  const std::string old_ = "old content\r\nthat the zeros must not touch\r\n";
};

TEST_P(NoReservationTest, ZerosPastTheEndTakeTheRoom) {
  const StringList list = ListOfSize("neu", 300000);
  EXPECT_EQ(Save(list), "(no error)");
  test::ClearFaults();
  EXPECT_EQ(test::ReadBytes(path_), list.Text());
}

TEST_P(NoReservationTest, ADiskFullDuringTheZerosKeepsTheOldFile) {
  // The disk takes half of the first block of zeros, then nothing.
  test::InjectFault(test::Step::kWrite, 1, test::kDiskFull, /*short_write=*/true);
  EXPECT_EQ(Save(ListOfSize("neu", 300000)), "Stream-Schreibfehler");
  test::ClearFaults();
  EXPECT_EQ(test::ReadBytes(path_), old_);
}

INSTANTIATE_TEST_SUITE_P(Errors, NoReservationTest,
                         testing::Values(Refusal{"NotSupported", EOPNOTSUPP},
                                         Refusal{"Invalid", EINVAL},
                                         Refusal{"WriteOnlyDescriptor", EBADF}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pirolan
