/*
 * Runs fetches on a pool of worker threads, started on the first Ask, and turns each result into a
 * Verdict. Ask and Hurry order the shared queue, waiting_ holds every URL that is queued or
 * running, and done_ gathers verdicts until TakeVerdicts empties it. ready_ runs on a worker,
 * outside the lock, only when done_ goes from empty to filled, so a caller should drain with
 * TakeVerdicts each time. WaitIdle returns once waiting_ is empty.
 */
#include "pirolan/framechecker.h"

#include <algorithm>
#include <exception>

namespace pirolan {
namespace {

Verdict Judge(const FetchResult& result) {
  if (result.failure != CheckFailure::None) return FailedCheck(result.failure, result.status);
  return JudgeAnswer(result.status, result.headers);
}

}  // namespace

FrameChecker::FrameChecker(Fetch fetch, std::function<void()> ready, std::size_t workers)
    : fetch_(std::move(fetch)), ready_(std::move(ready)), worker_count_(workers) {}

FrameChecker::~FrameChecker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  // Every worker is told first, so that their fetches end together.
  for (std::jthread& worker : workers_) worker.request_stop();
}

void FrameChecker::Ask(const std::string& url, bool urgent) {
  {
    const std::lock_guard lock(mutex_);
    if (workers_.empty()) {
      for (std::size_t i = 0; i < worker_count_; ++i) {
        workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
      }
    }
    // A URL that is already queued or running is not added twice. An urgent ask for a queued one
    // moves it to the front, so a queue of a, b becomes b, a.
    if (!waiting_.insert(url).second) {
      if (!urgent) return;
      const auto queued = std::find(queue_.begin(), queue_.end(), url);
      if (queued == queue_.end()) return;  // already running
      queue_.erase(queued);
    }
    if (urgent) {
      queue_.push_front(url);
    } else {
      queue_.push_back(url);
    }
  }
  work_.notify_one();
}

void FrameChecker::Hurry(const std::string& url) {
  const std::lock_guard lock(mutex_);
  const auto queued = std::find(queue_.begin(), queue_.end(), url);
  if (queued == queue_.end()) return;
  queue_.erase(queued);
  queue_.push_front(url);
}

FrameChecker::Verdicts FrameChecker::TakeVerdicts() {
  const std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

std::size_t FrameChecker::Waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

bool FrameChecker::WaitIdle(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return idle_.wait_until(lock, deadline, [this] { return waiting_.empty(); });
}

void FrameChecker::Work(std::stop_token stop) {
  while (true) {
    std::string url;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      url = std::move(queue_.front());
      queue_.pop_front();
    }
    Verdict verdict;
    try {
      verdict = Judge(fetch_(url, stop));
    } catch (const std::exception&) {
      verdict = FailedCheck(CheckFailure::Other);
    }
    bool first = false;
    bool stopping = false;
    {
      const std::lock_guard lock(mutex_);
      waiting_.erase(url);
      stopping = stopping_;
      // Verdicts finished during shutdown are dropped.
      if (!stopping) {
        first = done_.empty();
        done_.emplace_back(std::move(url), std::move(verdict));
      }
    }
    idle_.notify_all();
    if (stopping) return;
    if (first && ready_) ready_();
  }
}

}  // namespace pirolan
