// Every step of a save fails in turn, through the file layer's system call
// table: the old file must survive whole, nothing may be left behind, and
// the user must see the right message.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>

#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/posix_calls.h"
#include "pirolan/startpage.h"
#include "testutil.h"

namespace pirolan {
namespace {

// Which call fails, at which occurrence, and how.
struct Fault {
  const char* name;
  enum Step { kOpen, kWrite, kShortWrite, kFsync, kClose, kRename } step;
  int occurrence;  // 1-based
  int error;
  bool create_message;  // else "Stream-Schreibfehler"
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

// Keeps one fault as static state because the call table holds plain functions; seen counts the
// calls of the faulted step since SetUp.
struct Injector {
  static inline Fault fault{};
  static inline int seen = 0;
  static inline posix::Calls real{};

  static bool Hit(Fault::Step step) {
    // A short-write fault is met by write calls, so writes count toward it too.
    if (fault.step != step && !(step == Fault::kWrite && fault.step == Fault::kShortWrite)) {
      return false;
    }
    // Only matching calls raise seen, and once past the occurrence it never matches again, so
    // later calls pass through.
    return ++seen == fault.occurrence;
  }
  static int Open(const char* path, int flags, mode_t mode) {
    // The comma expression sets errno, then yields -1 as the result.
    if (Hit(Fault::kOpen)) return errno = fault.error, -1;
    return real.open(path, flags, mode);
  }
  static ssize_t Write(int fd, const void* buf, size_t n) {
    if (Hit(Fault::kWrite)) {
      if (fault.step == Fault::kShortWrite) {
        // The disk takes half, then is full: the next call fails.
        fault.occurrence = seen + 1;
        fault.step = Fault::kWrite;
        return real.write(fd, buf, n / 2);
      }
      return errno = fault.error, -1;
    }
    return real.write(fd, buf, n);
  }
  static int Fsync(int fd) {
    if (Hit(Fault::kFsync)) return errno = fault.error, -1;
    return real.fsync(fd);
  }
  static int Close(int fd) {
    if (Hit(Fault::kClose)) {
      // The descriptor is closed for real, and only the result reports failure.
      real.close(fd);
      return errno = fault.error, -1;
    }
    return real.close(fd);
  }
  static int Rename(const char* from, const char* to) {
    if (Hit(Fault::kRename)) return errno = fault.error, -1;
    return real.rename(from, to);
  }
};

class FaultTest : public testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    // The real table is saved before the wrappers go in, and TearDown puts it back.
    Injector::real = posix::SystemCalls();
    Injector::fault = GetParam();
    // seen is static and shared by every case, so it must restart at zero for each.
    Injector::seen = 0;
    posix::SystemCalls() = {Injector::Open, Injector::Write, Injector::Fsync, Injector::Close,
                            Injector::Rename};
  }
  void TearDown() override { posix::SystemCalls() = Injector::real; }

  // Runs save against an existing file and checks the aftermath.
  void Check(const std::string& path, const std::function<void()>& save) {
    const std::string old = "old content\r\nthat must survive\r\n";
    test::WriteBytes(path, old);
    std::string message;
    try {
      save();
      ADD_FAILURE() << "the fault did not stop the save";
    } catch (const Error& e) {
      message = e.what();
    }
    // The real calls go back before the checks, so reading the file and listing the folder cannot
    // meet the fault.
    posix::SystemCalls() = Injector::real;
    // Whatever step failed, the old bytes must be unchanged.
    EXPECT_EQ(test::ReadBytes(path), old);
    // Only the target itself may remain in the folder.
    EXPECT_EQ(test::EntriesIn(dir_.path()), 1u) << "a temporary file was left behind";
    if (GetParam().create_message) {
      // Create and rename faults name the path and append the system text for the injected error
      // code.
      EXPECT_EQ(message, "Datei \"" + path + "\" kann nicht erstellt werden. " +
                             SystemErrorText(static_cast<unsigned long>(GetParam().error)));
    } else {
      EXPECT_EQ(message, "Stream-Schreibfehler");
    }
  }

  test::TempDir dir_;
};

// Big enough for several buffered writes.
StringList LargeList() {
  StringList list;
  // At 29 bytes of prefix plus the number, the text runs past a megabyte, so a save takes several
  // writes before the later fault occurrences are reached.
  for (int i = 0; i < 40000; ++i) list.Add("https://www.example.org/page/" + std::to_string(i));
  return list;
}

TEST_P(FaultTest, ListSave) {
  const StringList list = LargeList();
  Check(dir_.File("webseiten.txt"), [&] { SaveList(dir_.File("webseiten.txt"), list); });
}

TEST_P(FaultTest, StartPageWrite) {
  const StringList list = LargeList();
  // The page is built from the large list, so writing it also takes several writes.
  Check(dir_.File("prl.htm"), [&] { WriteStartPage(dir_.File("prl.htm"), BuildStartPage(list)); });
}

// Each case runs in both tests above, named by Fault::name through the last lambda.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, FaultTest,
    testing::Values(Fault{"CreateDenied", Fault::kOpen, 1, EACCES, true},
                    Fault{"CreateDiskFull", Fault::kOpen, 1, ENOSPC, true},
                    Fault{"FirstWriteDiskFull", Fault::kWrite, 1, ENOSPC, false},
                    Fault{"SecondWriteIoError", Fault::kWrite, 2, EIO, false},
                    Fault{"FourthWriteDiskFull", Fault::kWrite, 4, ENOSPC, false},
                    Fault{"ShortWriteThenFull", Fault::kShortWrite, 2, ENOSPC, false},
                    Fault{"FlushIoError", Fault::kFsync, 1, EIO, false},
                    Fault{"FlushDiskFull", Fault::kFsync, 1, ENOSPC, false},
                    Fault{"CloseIoError", Fault::kClose, 1, EIO, false},
                    Fault{"RenameDenied", Fault::kRename, 1, EACCES, true},
                    Fault{"RenameIoError", Fault::kRename, 1, EIO, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pirolan
