// The window's frame checks: marks, the verdict in panel 0, when sites are
// asked, and what "Erstellen" writes, with the sites answered by a fake.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "browser_sandbox.h"
#include "mainform.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Sites answered from their names. Those with "slow" wait until let go, the
// others while held (or until stopped).
class FakeSites {
 public:
  FetchResult Fetch(const std::string& url, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    asked_.push_back(url);
    changed_.notify_all();
    const bool slow = url.find("slow") != url.npos;
    // Stop is looked at, not called back, as the checker does.
    while (!(slow ? go_ : !held_) && !stop.stop_requested())
      changed_.wait_for(lock, milliseconds(5));
    if (url.find("deny") != url.npos) {
      return {CheckFailure::None, 200, {{"X-Frame-Options", "DENY"}}};
    }
    if (url.find("star") != url.npos) {
      return {CheckFailure::None, 200, {{"Content-Security-Policy", "frame-ancestors *"}}};
    }
    if (url.find("gone") != url.npos) return {CheckFailure::NameNotFound, 0, {}};
    if (url.find("wall") != url.npos) return {CheckFailure::None, 503, {}};
    return {CheckFailure::None, 200, {}};
  }
  FrameChecker::Fetch AsFetch() {
    return [this](const std::string& url, std::stop_token stop) { return Fetch(url, stop); };
  }
  void Hold(bool held) {
    const std::lock_guard lock(mutex_);
    held_ = held;
    changed_.notify_all();
  }
  void LetSlowGo() {
    const std::lock_guard lock(mutex_);
    go_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> asked() {
    const std::lock_guard lock(mutex_);
    return asked_;
  }
  void AwaitAsked(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return asked_.size() >= n; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  bool held_ = false;
  bool go_ = false;
};

// A window that records what the frame checks show, and runs
// FrameChecksArrived when the checks wake it, as an event loop would.
class CheckHost : public FormHost {
 public:
  void ListReset() override {}
  void ListInserted(std::size_t) override {}
  void ListRemoved(std::size_t) override {}
  void StatusPanelChanged(std::size_t panel) override { panels.push_back(panel); }
  bool InputQuery(const std::string&, const std::string&, std::string& value,
                  std::size_t) override {
    if (!answer) return false;
    value = *answer;
    return true;
  }
  void MessageBox(const std::string&, const std::string& text, Icon) override {
    boxes.push_back(text);
  }
  void CancelMouseCapture() override {}
  bool SetClipboardText(const std::string&) override { return true; }
  void WakeUp() override {
    const std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }
  void MarksChanged() override { ++marks_changed; }
  void BusyCursor(bool on) override { busy.push_back(on); }

  // The event loop: runs the form's answer to each wake-up until done()
  // holds or a few seconds have passed.
  bool Pump(TForm1& form, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!changed_.wait_until(lock, deadline, [this] { return woken_; })) return false;
      woken_ = false;
      lock.unlock();
      form.Dispatch(&TForm1::FrameChecksArrived);
    }
    return true;
  }

  std::optional<std::string> answer;
  std::vector<std::size_t> panels;
  std::vector<std::string> boxes;
  std::vector<bool> busy;
  int marks_changed = 0;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
};

class FrameChecksTest : public testing::Test {
 protected:
  std::string Dir() const { return dir_.path().string() + std::string(1, test::kSep); }

  TForm1& Open(const std::string& list, FrameChecker::Fetch fetch) {
    test::WriteBytes(Dir() + "webseiten.txt", list);
    form_.emplace(
        host_, [this] { return Dir(); }, std::move(fetch));
    form_->Dispatch(&TForm1::FormCreate);
    return *form_;
  }
  void Select(int row) {
    form_->ListBox1.ItemIndex = row;
    form_->Dispatch(&TForm1::ListBox1Click);
  }
  std::string Panel0() const { return form_->StatusBar1.Panels[0]; }
  // Every row's check has come in.
  bool AllKnown() {
    for (std::size_t row = 0; row < form_->ListBox1.Items.Count(); ++row) {
      form_->ListBox1.ItemIndex = static_cast<int>(row);
      if (form_->ListBox1MarkText(row).empty() && Words(row) == "Wird geprüft …") return false;
    }
    return true;
  }
  std::string Words(std::size_t row) {
    Select(static_cast<int>(row));
    return Panel0();
  }

  test::TempDir dir_;
  test::BrowserSandbox browser_;
  FakeSites sites_;
  CheckHost host_;
  std::optional<TForm1> form_;
};

TEST_F(FrameChecksTest, MarksRefusedSitesAndTellsEachVerdict) {
  TForm1& form = Open(
      "http://deny.example/\r\nhttps://shown.example/\r\nwww.bare.example\r\nabc\r\n"
      "http://gone.example/\r\nhttp://wall.example/\r\nhttp://star.example/"
      "\r\nwww.deny.example\r\n",
      sites_.AsFetch());
  ASSERT_TRUE(host_.Pump(form, [this] { return AllKnown(); }));
  const std::vector<std::pair<bool, std::string>> expected = {
      {true, "Lässt sich nicht einbetten (X-Frame-Options: DENY)"},
      {false, "Lässt sich einbetten"},
      {false, "Adresse ohne https:// (wird ergänzt)"},
      {false, "Keine Webadresse (nicht geprüft)"},
      {false, "Nicht prüfbar (Name nicht gefunden)"},
      {false, "Nicht prüfbar (HTTP 503)"},
      {true,
       "Lässt sich in Chrome und Edge nicht einbetten (Content-Security-Policy: "
       "frame-ancestors *)"},
      {true, "Lässt sich nicht einbetten (X-Frame-Options: DENY)"},
  };
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(form.ListBox1Marked(row), expected[row].first) << row;
    EXPECT_EQ(Words(row), expected[row].second) << row;
    EXPECT_EQ(form.ListBox1MarkText(row), expected[row].first ? expected[row].second : "") << row;
  }
  // A completed address is asked for as the page gives it.
  const std::vector<std::string> asked = sites_.asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "https://www.bare.example"), asked.end());
  EXPECT_GT(host_.marks_changed, 0);
  // Nothing selected: panel 0 empty again.
  Select(-1);
  EXPECT_EQ(Panel0(), "");
}

TEST_F(FrameChecksTest, ErstellenLinksRefusedSitesAndFramesTheOthers) {
  TForm1& form = Open("http://deny.example/\r\nwww.shown.example\r\nabc\r\n", sites_.AsFetch());
  ASSERT_TRUE(host_.Pump(form, [this] { return AllKnown(); }));
  form.Dispatch(&TForm1::BitBtn3Click);
  const std::string page = test::ReadBytes(Dir() + "prl.htm");
  EXPECT_EQ(page,
            "<html><head><title>Pirolan 1.0</title></head><body>\r\n"
            "<p><a href=\"http://deny.example/\">http://deny.example/</a><br>Diese Seite l\xE4sst "
            "sich nicht in einem Rahmen anzeigen. Ein Klick auf die Adresse \xF6"
            "ffnet sie.</p>\r\n<hr>\r\n"
            "<iframe height=\"768\" width=\"980\" src=\"https://www.shown.example\">Ihr Browser "
            "unterst\xFCtzt leider keine iFrames.</iframe>\r\n<hr>\r\n"
            "<iframe height=\"768\" width=\"980\" src=\"abc\">Ihr Browser unterst\xFCtzt leider "
            "keine iFrames.</iframe>\r\n<hr>\r\n");
  EXPECT_TRUE(host_.busy.empty());  // nothing was pending: no wait
}

// A site still being asked when "Erstellen" comes is waited for, with a busy
// cursor; one that takes too long is left a frame after a few seconds.
TEST_F(FrameChecksTest, ErstellenWaitsAFewSecondsForPendingChecks) {
  TForm1& form = Open("http://slow-deny.example/\r\n", sites_.AsFetch());
  sites_.AwaitAsked(1);
  std::jthread answer([this] {
    std::this_thread::sleep_for(milliseconds(300));
    sites_.LetSlowGo();
  });
  form.Dispatch(&TForm1::BitBtn3Click);
  EXPECT_EQ(host_.busy, (std::vector<bool>{true, false}));
  EXPECT_NE(test::ReadBytes(Dir() + "prl.htm").find("<p><a href=\"http://slow-deny.example/\">"),
            std::string::npos);
  EXPECT_TRUE(form.ListBox1Marked(0));

  host_.busy.clear();
  form.ListBox1.Items.Replace(0, "http://never.example/");
  sites_.Hold(true);
  form.ListBox1.ItemIndex = 0;
  form.Dispatch(&TForm1::ListBox1Click);  // asks for it
  const auto start = Clock::now();
  form.Dispatch(&TForm1::BitBtn3Click);
  const auto took = Clock::now() - start;
  EXPECT_GE(took, milliseconds(2900));
  EXPECT_LT(took, milliseconds(4500));
  EXPECT_EQ(host_.busy, (std::vector<bool>{true, false}));
  EXPECT_NE(test::ReadBytes(Dir() + "prl.htm").find("src=\"http://never.example/\""),
            std::string::npos);
  // At exit the site still being asked is let go at once.
  const auto closing = Clock::now();
  form_.reset();
  EXPECT_LT(Clock::now() - closing, milliseconds(500));
}

// Added and edited entries are checked before the list's other rows, and so
// are rows asked for on screen.
TEST_F(FrameChecksTest, AddedEditedAndShownRowsGoFirst) {
  // The first four rows keep the four workers busy until let go; every other
  // site is held after that, so that the next four taken can be seen.
  std::string list;
  for (int i = 0; i < 40; ++i) {
    // Appended piece by piece: GCC 12 for i686 warns of a false overlap in a + b.
    list += i < 4 ? "http://slow" : "http://row";
    list += std::to_string(i);
    list += ".example/\r\n";
  }
  sites_.Hold(true);
  TForm1& form = Open(list, sites_.AsFetch());
  sites_.AwaitAsked(FrameChecker::kWorkers);
  host_.answer = "http://added.example/";
  form.Dispatch(&TForm1::BitBtn1Click);
  form.ListBox1.ItemIndex = 3;
  host_.answer = "http://edited.example/";
  form.ListBox1DblClick(3);
  EXPECT_FALSE(form.ListBox1Marked(30));  // on screen: asked for
  sites_.LetSlowGo();
  sites_.AwaitAsked(2 * FrameChecker::kWorkers);
  const std::vector<std::string> asked = sites_.asked();
  std::vector<std::string> next(asked.begin() + FrameChecker::kWorkers, asked.end());
  std::sort(next.begin(), next.end());
  EXPECT_EQ(next, (std::vector<std::string>{"http://added.example/", "http://edited.example/",
                                            "http://row30.example/", "http://row4.example/"}));
  // The background check goes on through the whole list.
  sites_.Hold(false);
  ASSERT_TRUE(host_.Pump(form, [this] { return sites_.asked().size() >= 42; }));
}

// Offline, the first failures stop the background check: nothing more is
// tried until an entry added or edited gets an answer.
TEST_F(FrameChecksTest, OfflineItStopsTrying) {
  std::string list;
  for (int i = 0; i < 60; ++i) {
    list += "http://gone";
    list += std::to_string(i);
    list += ".example/\r\n";
  }
  TForm1& form = Open(list, sites_.AsFetch());
  ASSERT_TRUE(host_.Pump(form, [this] { return sites_.asked().size() >= 8; }));
  std::this_thread::sleep_for(milliseconds(300));
  host_.Pump(form, [] { return false; });  // takes what came in, until quiet
  // At most the failures counted before the last row was fed, and the rows
  // asked ahead of their answers then.
  const std::size_t tried = sites_.asked().size();
  EXPECT_LT(tried, FrameChecks::kOfflineAfter + FrameChecks::kAhead);
  EXPECT_EQ(Words(50), "Nicht geprüft (keine Verbindung)");
  EXPECT_FALSE(form.ListBox1Marked(50));
  EXPECT_EQ(sites_.asked().size(), tried);  // neither panel nor mark asked

  // An answer again: the background check goes on (until the next failures).
  host_.answer = "http://back.example/";
  form.Dispatch(&TForm1::BitBtn1Click);
  ASSERT_TRUE(host_.Pump(form, [&] { return sites_.asked().size() > tried + 1; }));
  EXPECT_EQ(sites_.asked()[tried], "http://back.example/");
}

// Without a fetch nothing is asked, marked or said: the window as before.
TEST_F(FrameChecksTest, WithoutFetchPanel0StaysEmpty) {
  TForm1& form = Open("http://deny.example/\r\n", {});
  Select(0);
  EXPECT_FALSE(form.ListBox1Marked(0));
  EXPECT_EQ(Panel0(), "");
  EXPECT_EQ(std::count(host_.panels.begin(), host_.panels.end(), 0u), 0);
  form.Dispatch(&TForm1::BitBtn3Click);
  EXPECT_NE(test::ReadBytes(Dir() + "prl.htm").find("src=\"http://deny.example/\""),
            std::string::npos);
  EXPECT_TRUE(sites_.asked().empty());
}

}  // namespace
}  // namespace pirolan
