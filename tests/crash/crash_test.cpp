// Kills a process in the middle of its saves, again and again: after every
// kill the file must hold exactly the old or the new content, never a mix,
// a truncation or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "posix_calls.h"
#include "testutil.h"

namespace pirolan {
namespace {

constexpr int kKills = 1000;

StringList MakeList(int n, const std::string& tag) {
  StringList list;
  for (int i = 0; i < n; ++i)
    list.Add("https://" + tag + ".example.org/seite/" + std::to_string(i));
  return list;
}

std::string Joined(const StartPageLines& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.Count(); ++i) out += lines[i] + "\r\n";
  return out;
}

// A SIGKILL ends the process, not the system: what it wrote stays in the page
// cache for the next reader whether it was flushed or not. So the saves here
// skip the flush, which proves nothing against a kill and would only slow
// each of the kills down; they still call it where they would.
class CrashTest : public testing::Test {
 protected:
  void SetUp() override {
    posix::SystemCalls().fsync = [](int) { return 0; };
  }
  void TearDown() override { posix::SystemCalls() = real_; }

 private:
  posix::Calls real_ = posix::SystemCalls();
};

// Runs save(0), save(1), save(0), ... in a child until it is killed at a
// random moment; then checks the file against the two possible contents.
void KillDuringSaves(const std::string& path, const std::function<void(int)>& save,
                     const std::string& a, const std::string& b) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> delay_us(0, 15000);
  int saw_a = 0;
  int saw_b = 0;
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; i ^= 1) save(i);
    }
    ::usleep(static_cast<useconds_t>(delay_us(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    const std::string now = test::ReadBytes(path);
    ASSERT_TRUE(now == a || now == b) << "after kill " << kill_no << " the file holds "
                                      << now.size() << " bytes of neither content";
    (now == a ? saw_a : saw_b)++;
  }
  // Both contents must have been caught, or the kills did not land mid-save.
  EXPECT_GT(saw_a, 0);
  EXPECT_GT(saw_b, 0);
}

TEST_F(CrashTest, ListFileIsAlwaysOldOrNew) {
  test::TempDir dir;
  const std::string path = dir.File("webseiten.txt");
  const StringList lists[2] = {MakeList(3000, "alt"), MakeList(7000, "neu")};
  SaveList(path, lists[0]);
  KillDuringSaves(
      path, [&](int i) { SaveList(path, lists[i]); }, lists[0].Text(), lists[1].Text());
}

TEST_F(CrashTest, StartPageIsAlwaysOldOrNew) {
  test::TempDir dir;
  const std::string path = dir.File("prl.htm");
  const StringList lists[2] = {MakeList(3000, "alt"), MakeList(7000, "neu")};
  WriteStartPage(path, BuildStartPage(lists[0]));
  KillDuringSaves(
      path, [&](int i) { WriteStartPage(path, BuildStartPage(lists[i])); },
      Joined(BuildStartPage(lists[0])), Joined(BuildStartPage(lists[1])));
}

// Two programs on one list, each adding and deleting in turn: every read
// sees one complete list, and the last save wins.
TEST_F(CrashTest, TwoWritersLeaveOneCompleteList) {
  test::TempDir dir;
  const std::string path = dir.File("webseiten.txt");
  const StringList base = MakeList(2000, "basis");
  auto with = [&](const std::string& extra) {
    StringList l = base;
    l.Add(extra);
    return l;
  };
  const StringList x = with("http://x/");
  const StringList y = with("http://y/");
  SaveList(path, base);
  pid_t writers[2];
  const StringList* adds[2] = {&x, &y};
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (int i = 0; i < 300; ++i) {
        SaveList(path, *adds[w]);  // add
        SaveList(path, base);      // delete it again
      }
      ::_exit(0);
    }
  }
  const std::string valid[3] = {base.Text(), x.Text(), y.Text()};
  int reads = 0;
  bool ended[2] = {false, false};
  for (;;) {
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      if (!ended[w] && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) ended[w] = true;
    }
    const bool done = ended[0] && ended[1];
    const std::string now = test::ReadBytes(path);
    ++reads;
    ASSERT_TRUE(now == valid[0] || now == valid[1] || now == valid[2])
        << "read " << reads << " saw " << now.size() << " bytes of no complete list";
    if (done) break;
  }
  EXPECT_GT(reads, 10);
  // Both ended with a delete: the file is the list both of them last saved.
  EXPECT_EQ(test::ReadBytes(path), base.Text());
  SaveList(path, y);
  EXPECT_EQ(test::ReadBytes(path), y.Text());
}

}  // namespace
}  // namespace pirolan
