#pragma once

// The frame checks of the window's list: which entries will not show as a
// frame on the start page, and the selected entry's verdict in words for the
// status bar. The sites are asked on the checker's threads; everything here
// runs on the window's thread. Verdicts are kept, by the URL asked for, for
// as long as the window lives.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pirolan/framechecker.h"
#include "pirolan/startpage.h"
#include "pirolan/stringlist.h"

namespace pirolan {

// The network's fetch, within the usual limits.
FrameChecker::Fetch NetworkFetch();

class FrameChecks {
 public:
  // The checks run ahead of the list by this many, and stop after this many
  // failures of the network in a row (offline: nothing more is tried until
  // an added or edited entry gets an answer).
  static constexpr std::size_t kAhead = 8;
  static constexpr int kOfflineAfter = 8;

  // entries: the list; page_dir: the page's folder, asked afresh.
  FrameChecks(const StringList& entries, std::function<std::string()> page_dir);

  // From now on sites are asked through fetch (none: never; no entry is
  // marked and no verdict told). wake, from any thread, asks the window's
  // thread to call Arrived.
  void Start(FrameChecker::Fetch fetch, std::function<void()> wake);
  [[nodiscard]] bool Started() const { return checker_ != nullptr; }
  // The list was loaded anew: it is checked in the background from its first row.
  void Restart();
  // The entry at row is new or changed: checked before all others.
  void Check(std::size_t row);
  // Takes the verdicts that came in and asks for more of the list; true when
  // some row's mark or verdict may have changed.
  bool Arrived();
  // True while checks are queued or running.
  [[nodiscard]] bool Busy() const;
  // Waits at most `most` for the checks queued and running, then takes them.
  void Settle(std::chrono::milliseconds most);

  // True when the site of the entry at row refuses to be shown in a frame
  // (by some browser engine). A row asked for is taken to be on screen: its
  // check goes before the others.
  bool Marked(std::size_t row);
  // The verdict on the entry at row in words; empty when no checks run.
  std::string Words(std::size_t row);
  // For the page: the folder that completes addresses, and the addresses
  // whose sites refuse frames.
  [[nodiscard]] PageOptions ForPage() const;

 private:
  [[nodiscard]] std::optional<std::string> UrlOf(std::size_t row) const;
  [[nodiscard]] const Verdict* Known(const std::string& url) const;
  void Ask(const std::string& url, bool urgent);
  // Keeps kAhead checks of the list's next rows asked and not yet answered.
  void Feed();
  [[nodiscard]] bool Offline() const { return failures_ >= kOfflineAfter; }

  const StringList& entries_;
  std::function<std::string()> page_dir_;
  std::string dir_;  // page_dir_ as last asked
  std::function<void()> wake_;
  std::unordered_map<std::string, Verdict> verdicts_;
  std::unordered_set<std::string> asked_;  // no verdict yet
  std::size_t next_ = 0;                   // the background check's next row
  int failures_ = 0;                       // of the network, in a row
  std::unique_ptr<FrameChecker> checker_;  // last: its threads end first
};

}  // namespace pirolan
