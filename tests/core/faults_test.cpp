// Every step of a save fails in turn, through the file layer's system call
// table: the old file must survive whole, nothing may be left behind, and
// the user must see the right message.
#include <gtest/gtest.h>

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
  void TearDown() override { test::ClearFault(); }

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
    test::ClearFault();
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
    testing::Values(Fault{"CreateDenied", Step::kCreate, 1, kAccessDenied, true},
                    Fault{"CreateDiskFull", Step::kCreate, 1, kDiskFull, true},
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

}  // namespace
}  // namespace pirolan
