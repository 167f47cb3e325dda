// Every step of a save fails in turn, through the file layer's system call
// table: the old file must survive whole, nothing may be left behind, and
// the user must see the right message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "faults.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

using test::Step;

// Which call fails, at which occurrence, and how.
struct Fault {
  const char* name;
  Step step;
  int occurrence;  // 1-based
  unsigned long error;
  bool create_message;  // else "Stream-Schreibfehler"
  bool short_write = false;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class FaultTest : public testing::TestWithParam<Fault> {
 protected:
  void TearDown() override { test::ClearFaults(); }

  // Runs save against an existing file and checks the aftermath.
  void Check(const std::string& path, const std::function<void()>& save) {
    const std::string old = "old content\r\nthat must survive\r\n";
    test::WriteBytes(path, old);
    const Fault& f = GetParam();
    test::InjectFault(f.step, f.occurrence, f.error, f.short_write);
    std::string message;
    try {
      save();
      ADD_FAILURE() << "the fault did not stop the save";
    } catch (const Error& e) {
      message = e.what();
    }
    test::ClearFaults();
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(test::EntriesIn(dir_.path()), 1u) << "a temporary file was left behind";
    if (f.create_message) {
      EXPECT_EQ(message, "Datei \"" + AbsolutePath(path) + "\" kann nicht erstellt werden. " +
                             SystemErrorText(f.error));
    } else {
      EXPECT_EQ(message, "Stream-Schreibfehler");
    }
  }

  test::TempDir dir_;
};

// Big enough for several buffered writes.
StringList LargeList() {
  StringList list;
  for (int i = 0; i < 40000; ++i) list.Add("https://www.example.org/page/" + std::to_string(i));
  return list;
}

TEST_P(FaultTest, ListSave) {
  const StringList list = LargeList();
  Check(dir_.File("webseiten.txt"), [&] { SaveList(dir_.File("webseiten.txt"), list); });
}

TEST_P(FaultTest, StartPageWrite) {
  const StringList list = LargeList();
  Check(dir_.File("prl.htm"), [&] { WriteStartPage(dir_.File("prl.htm"), BuildStartPage(list)); });
}

using test::kAccessDenied;
using test::kDiskFull;
using test::kIoError;

INSTANTIATE_TEST_SUITE_P(
    EveryStep, FaultTest,
    testing::Values(Fault{"CreateDiskFull", Step::kCreate, 1, kDiskFull, true},
                    Fault{"CreateIoError", Step::kCreate, 1, kIoError, true},
                    Fault{"FirstWriteDiskFull", Step::kWrite, 1, kDiskFull, false},
                    Fault{"SecondWriteIoError", Step::kWrite, 2, kIoError, false},
                    Fault{"FourthWriteDiskFull", Step::kWrite, 4, kDiskFull, false},
                    Fault{"ShortWriteThenFull", Step::kWrite, 2, kDiskFull, false, true},
                    Fault{"FlushIoError", Step::kFlush, 1, kIoError, false},
                    Fault{"FlushDiskFull", Step::kFlush, 1, kDiskFull, false},
                    Fault{"CloseIoError", Step::kClose, 1, kIoError, false},
                    Fault{"RenameDenied", Step::kRename, 1, kAccessDenied, true},
                    Fault{"RenameIoError", Step::kRename, 1, kIoError, true}),
    [](const auto& p) { return std::string(p.param.name); });

// When no temporary file can be made beside the target (the folder is closed
// to the user) but the target may be written, it is rewritten in place.
class InPlaceTest : public testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(path_, old_); }
  void TearDown() override { test::ClearFaults(); }

  // Saves list with the temporary file refused with error, and maybe a fault more.
  std::string Save(unsigned long error, const StringList& list = ShortList()) {
    test::InjectFault(Step::kCreate, 1, error);
    try {
      SaveList(path_, list);
    } catch (const Error& e) {
      return e.what();
    }
    return {};
  }
  static StringList ShortList() {
    StringList list;
    list.Add("http://neu/");
    return list;
  }
  std::string CreateMessage(unsigned long error) const {
    return "Datei \"" + AbsolutePath(path_) + "\" kann nicht erstellt werden. " +
           SystemErrorText(error);
  }

  test::TempDir dir_;
  const std::string path_ = dir_.File("webseiten.txt");
  const std::string old_ = "old content\r\nthat is longer than the new one\r\n";
};

// Shorter than the old file, and longer: the file ends where the new bytes end.
TEST_F(InPlaceTest, WritesTheTargetWhenNoTemporaryFileCanBeMade) {
  for (const StringList& list : {ShortList(), LargeList()}) {
    SCOPED_TRACE(list.Count());
    EXPECT_EQ(Save(kAccessDenied, list), "");
    test::ClearFaults();
    EXPECT_EQ(test::ReadBytes(path_), list.Text());
    EXPECT_EQ(test::EntriesIn(dir_.path()), 1u);
  }
}

TEST_F(InPlaceTest, OnlyForADeniedTemporaryFile) {
  EXPECT_EQ(Save(kDiskFull), CreateMessage(kDiskFull));
  EXPECT_EQ(test::ReadBytes(path_), old_);
}

TEST_F(InPlaceTest, OnlyForAFileThatExists) {
  std::filesystem::remove(path_);
  EXPECT_EQ(Save(kAccessDenied), CreateMessage(kAccessDenied));
  EXPECT_EQ(test::EntriesIn(dir_.path()), 0u);
}

// A full disk refuses the room for the larger new list, and of its bytes takes
// only what fits over the old ones: the old list stays as it was.
TEST_F(InPlaceTest, FullDiskKeepsTheOldFile) {
  test::InjectFault(Step::kReserve, 1, kDiskFull);
  test::InjectFault(Step::kWrite, 1, kDiskFull, /*short_write=*/true);
  EXPECT_EQ(Save(kAccessDenied, LargeList()), "Stream-Schreibfehler");
  EXPECT_EQ(test::ReadBytes(path_), old_);
}

class InPlaceFaultTest : public InPlaceTest, public testing::WithParamInterface<Fault> {};

// Each step of the rewrite of a larger list fails in turn: the same messages
// as ever. Until the room for the new bytes is had, the file stays as it was;
// after that it is in whatever state the write left it, as the in-place save
// has always allowed.
TEST_P(InPlaceFaultTest, FailsWithTheUsualMessage) {
  const Fault& f = GetParam();
  test::InjectFault(f.step, f.occurrence, f.error, f.short_write);
  const std::string message = Save(kAccessDenied, LargeList());
  EXPECT_EQ(message, f.create_message ? CreateMessage(f.error) : "Stream-Schreibfehler");
  if (f.step == Step::kCreate || f.step == Step::kReserve) {
    EXPECT_EQ(test::ReadBytes(path_), old_);
  }
  EXPECT_EQ(test::EntriesIn(dir_.path()), 1u) << "a temporary file was left behind";
}

// The second create is the target's own.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, InPlaceFaultTest,
    testing::Values(Fault{"OpenDenied", Step::kCreate, 2, kAccessDenied, true},
                    Fault{"OpenIoError", Step::kCreate, 2, kIoError, true},
                    Fault{"ReserveDiskFull", Step::kReserve, 1, kDiskFull, false},
                    Fault{"ReserveIoError", Step::kReserve, 1, kIoError, false},
                    Fault{"FirstWriteDiskFull", Step::kWrite, 1, kDiskFull, false},
                    Fault{"ShortWriteThenFull", Step::kWrite, 1, kDiskFull, false, true},
                    Fault{"CutIoError", Step::kCut, 1, kIoError, false},
                    Fault{"FlushIoError", Step::kFlush, 1, kIoError, false},
                    Fault{"CloseIoError", Step::kClose, 1, kIoError, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pirolan
