#include "pirolan/framechecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pirolan {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// (Built up rather than added: GCC 12 warns of a false overlap in "u" + text at -O3.)
std::string Numbered(const char* name, int n) {
  std::string text = name;
  text += std::to_string(n);
  return text;
}

// A fetch that answers from the URL's own name, and can be held until let go.
class FakeSites {
 public:
  FetchResult Fetch(const std::string& url, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    asked_.push_back(url);
    threads_.push_back(std::this_thread::get_id());
    ++running_;
    most_ = std::max(most_, running_);
    changed_.notify_all();
    // Stop is looked at, not called back, as the checker does.
    while (held_ && !stop.stop_requested()) changed_.wait_for(lock, milliseconds(5));
    --running_;
    if (url == "throws") throw std::runtime_error("kaputt");
    if (url.starts_with("deny")) return {CheckFailure::None, 200, {{"X-Frame-Options", "DENY"}}};
    if (url.starts_with("offline")) return {CheckFailure::NameNotFound, 0, {}};
    return {CheckFailure::None, 200, {}};
  }
  FrameChecker::Fetch AsFetch() {
    return [this](const std::string& url, std::stop_token stop) { return Fetch(url, stop); };
  }
  void Hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
  }
  void LetGo() {
    const std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Waits until n fetches have started.
  void AwaitAsked(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return asked_.size() >= n; });
  }
  std::vector<std::string> asked() {
    const std::lock_guard lock(mutex_);
    return asked_;
  }
  std::vector<std::thread::id> threads() {
    const std::lock_guard lock(mutex_);
    return threads_;
  }
  int most() {
    const std::lock_guard lock(mutex_);
    return most_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  std::vector<std::thread::id> threads_;
  bool held_ = false;
  int running_ = 0;
  int most_ = 0;
};

// Collects the verdicts as the asking thread would, woken by ready.
class Collector {
 public:
  std::function<void()> Ready() {
    return [this] {
      const std::lock_guard lock(mutex_);
      ++wakes_;
      changed_.notify_all();
    };
  }
  // Takes verdicts until n have come in.
  FrameChecker::Verdicts Await(FrameChecker& checker, std::size_t n) {
    FrameChecker::Verdicts all;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (all.size() < n && Clock::now() < deadline) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, milliseconds(20));
      }
      for (auto& v : checker.TakeVerdicts()) all.push_back(std::move(v));
    }
    return all;
  }
  int wakes() {
    const std::lock_guard lock(mutex_);
    return wakes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int wakes_ = 0;
};

TEST(FrameCheckerTest, JudgesEachUrlOffTheAskingThread) {
  FakeSites sites;
  Collector collector;
  FrameChecker checker(sites.AsFetch(), collector.Ready());
  for (const char* url : {"deny-a", "shown-b", "offline-c", "throws"}) checker.Ask(url, false);
  const FrameChecker::Verdicts verdicts = collector.Await(checker, 4);
  ASSERT_EQ(verdicts.size(), 4u);
  for (const auto& [url, verdict] : verdicts) {
    if (url == "deny-a") {
      ASSERT_NE(verdict.Refusing(), nullptr);
      EXPECT_EQ(verdict.Refusing()->reason, "X-Frame-Options: DENY");
    } else if (url == "shown-b") {
      EXPECT_EQ(verdict.of(Engine::Firefox).framing, Framing::Shown);
    } else if (url == "offline-c") {
      EXPECT_EQ(verdict.failure, CheckFailure::NameNotFound);
    } else {
      EXPECT_EQ(verdict.failure, CheckFailure::Other);  // a fetch that throws
    }
  }
  for (const std::thread::id id : sites.threads()) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(checker.Waiting(), 0u);
  EXPECT_GE(collector.wakes(), 1);
}

TEST(FrameCheckerTest, RunsAFewAtOnce) {
  FakeSites sites;
  sites.Hold();
  Collector collector;
  FrameChecker checker(sites.AsFetch(), collector.Ready());
  for (int i = 0; i < 12; ++i) checker.Ask(Numbered("u", i), false);
  sites.AwaitAsked(FrameChecker::kWorkers);
  std::this_thread::sleep_for(milliseconds(100));  // room for a fifth, which must not come
  EXPECT_EQ(sites.asked().size(), FrameChecker::kWorkers);
  EXPECT_EQ(checker.Waiting(), 12u);
  sites.LetGo();
  EXPECT_EQ(collector.Await(checker, 12).size(), 12u);
  EXPECT_EQ(sites.most(), static_cast<int>(FrameChecker::kWorkers));
}

// With one worker busy: urgent checks (rows on screen) go first, the latest
// first, and a URL is checked once however often it is asked for.
TEST(FrameCheckerTest, UrgentChecksGoFirst) {
  FakeSites sites;
  sites.Hold();
  Collector collector;
  FrameChecker checker(sites.AsFetch(), collector.Ready(), 1);
  checker.Ask("busy", false);
  sites.AwaitAsked(1);
  for (const char* url : {"a", "b", "c", "a"}) checker.Ask(url, false);
  checker.Ask("d", true);
  checker.Ask("c", true);     // moves to the front
  checker.Ask("busy", true);  // running: not again
  checker.Hurry("b");
  checker.Hurry("busy");  // running: nothing to hurry
  EXPECT_EQ(checker.Waiting(), 5u);
  sites.LetGo();
  collector.Await(checker, 5);
  EXPECT_EQ(sites.asked(), (std::vector<std::string>{"busy", "b", "c", "d", "a"}));
  checker.Hurry("a");  // finished: not asked again
  EXPECT_EQ(checker.Waiting(), 0u);
}

// At exit nothing waits for a slow site: its fetch is told to stop.
TEST(FrameCheckerTest, EndsFetchesInProgressAtOnce) {
  FakeSites sites;
  sites.Hold();
  Collector collector;
  auto checker = std::make_unique<FrameChecker>(sites.AsFetch(), collector.Ready());
  for (int i = 0; i < 6; ++i) checker->Ask(Numbered("slow", i), false);
  sites.AwaitAsked(FrameChecker::kWorkers);
  const auto start = Clock::now();
  checker.reset();
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(sites.asked().size(), FrameChecker::kWorkers);  // the queued ones never start
  EXPECT_EQ(collector.wakes(), 0);
}

// Dropped again and again, with its workers idle or fetching, it always ends:
// a wake-up lost on the way to a waiting worker would keep the program alive
// after its window has closed.
TEST(FrameCheckerTest, EndsEveryTimeItIsDropped) {
  constexpr int kRounds = 300;
  std::atomic<int> rounds{0};
  // A fetch that notices stop by looking, so that only the checker's own
  // waking is tried here.
  const FrameChecker::Fetch fetch = [](const std::string& url, std::stop_token stop) {
    while (url.starts_with("slow") && !stop.stop_requested()) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    return FetchResult{CheckFailure::None, 200, {}};
  };
  std::thread dropping([&] {
    for (int round = 0; round < kRounds; ++round) {
      FrameChecker checker(fetch, [] {});
      for (int i = 0; i < 6; ++i) checker.Ask(Numbered(round % 2 == 0 ? "u" : "slow", i), false);
      if (round % 2 == 0) checker.WaitIdle(Clock::now() + std::chrono::seconds(10));
      rounds = round + 1;
    }
  });
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (rounds < kRounds && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(10));
  if (rounds < kRounds) {
    dropping.detach();  // stuck for good: the process ends it
    FAIL() << "a checker did not end; rounds done: " << rounds;
  }
  dropping.join();
}

TEST(FrameCheckerTest, WaitsForTheChecksInProgressUntilADeadline) {
  FakeSites sites;
  Collector collector;
  FrameChecker checker(sites.AsFetch(), collector.Ready());
  EXPECT_TRUE(checker.WaitIdle(Clock::now()));  // nothing asked
  sites.Hold();
  checker.Ask("a", false);
  checker.Ask("b", false);
  const auto start = Clock::now();
  EXPECT_FALSE(checker.WaitIdle(start + milliseconds(200)));
  EXPECT_GE(Clock::now() - start, milliseconds(190));
  std::jthread later([&sites] {
    std::this_thread::sleep_for(milliseconds(100));
    sites.LetGo();
  });
  EXPECT_TRUE(checker.WaitIdle(Clock::now() + std::chrono::seconds(10)));
  EXPECT_EQ(checker.TakeVerdicts().size(), 2u);
}

}  // namespace
}  // namespace pirolan
