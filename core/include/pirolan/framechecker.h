#pragma once

// Checks sites for the start page's frames on worker threads, a few at once,
// never on the thread that asks. The asking thread queues URLs and takes the
// verdicts when it is told that some have come in.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pirolan/framing.h"
#include "pirolan/sitefetch.h"

namespace pirolan {

class FrameChecker {
 public:
  // Fetches the final answer for a URL, returning early once stop is requested.
  using Fetch = std::function<FetchResult(const std::string& url, std::stop_token stop)>;
  using Verdicts = std::vector<std::pair<std::string, Verdict>>;
  static constexpr std::size_t kWorkers = 4;

  // ready is called on a worker thread when a verdict comes in while none was
  // waiting to be taken; it must only ask the asking thread to call
  // TakeVerdicts soon. No thread starts before the first Ask.
  FrameChecker(Fetch fetch, std::function<void()> ready, std::size_t workers = kWorkers);
  FrameChecker(const FrameChecker&) = delete;
  FrameChecker& operator=(const FrameChecker&) = delete;
  // Ends the fetches in progress at once and waits for the workers; verdicts
  // not taken are dropped.
  ~FrameChecker();

  // Queues a check of url unless it is queued or running. An urgent one goes
  // before all others, the latest first; asked urgently again, a queued one
  // moves to the front.
  void Ask(const std::string& url, bool urgent);
  // Moves a queued check to the front; a running or finished one stays as it is.
  void Hurry(const std::string& url);
  // The verdicts that came in since the last call, in the order they came.
  [[nodiscard]] Verdicts TakeVerdicts();
  // The checks queued or running.
  [[nodiscard]] std::size_t Waiting() const;
  // Waits until no check is queued or running, or until the deadline; true
  // when none is.
  bool WaitIdle(std::chrono::steady_clock::time_point deadline);

 private:
  void Work(std::stop_token stop);

  Fetch fetch_;
  std::function<void()> ready_;
  std::size_t worker_count_;
  mutable std::mutex mutex_;
  // Plain condition variables and a flag: a stop callback's end waits on a
  // semaphore whose wake-up MinGW's GCC 12 can lose, which left the program
  // alive after its window had closed.
  std::condition_variable work_;  // something is queued, or stopping_
  std::condition_variable idle_;  // a check ended
  bool stopping_ = false;
  std::deque<std::string> queue_;
  std::unordered_set<std::string> waiting_;  // queued or running
  Verdicts done_;
  std::vector<std::jthread> workers_;  // last: they go first
};

}  // namespace pirolan
