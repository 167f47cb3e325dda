#include "frame_checks.h"

#include <algorithm>

#include "pirolan/address.h"
#include "pirolan/error.h"

namespace pirolan {
namespace {

// The verdicts in words, as panel 0 of the status bar tells them.
constexpr std::string_view kChecking = "Wird geprüft …";
constexpr std::string_view kShown = "Lässt sich einbetten";
constexpr std::string_view kRefused = "Lässt sich nicht einbetten (%s)";
constexpr std::string_view kRefusedBy = "Lässt sich in %s nicht einbetten (%s)";
constexpr std::string_view kChromiumFamily = "Chrome und Edge";
constexpr std::string_view kFirefox = "Firefox";
constexpr std::string_view kNoScheme = "Adresse ohne https:// (wird ergänzt)";
constexpr std::string_view kNotWeb = "Keine Webadresse (nicht geprüft)";
constexpr std::string_view kOffline = "Nicht geprüft (keine Verbindung)";
constexpr std::string_view kUnknown = "Nicht prüfbar (%s)";
constexpr std::string_view kHttpStatus = "HTTP %s";

std::string_view FailureWords(CheckFailure failure) {
  switch (failure) {
    case CheckFailure::NameNotFound:
      return "Name nicht gefunden";
    case CheckFailure::NoConnection:
      return "keine Verbindung";
    case CheckFailure::Timeout:
      return "keine Antwort";
    case CheckFailure::Tls:
      return "keine sichere Verbindung";
    case CheckFailure::BotWall:
      return "Schutzseite gegen Roboter";
    case CheckFailure::Redirects:
      return "zu viele Weiterleitungen";
    case CheckFailure::None:
    case CheckFailure::HttpStatus:
    case CheckFailure::Other:
      break;
  }
  return "Fehler";
}

bool IsNetworkFailure(CheckFailure failure) {
  return failure == CheckFailure::NameNotFound || failure == CheckFailure::NoConnection ||
         failure == CheckFailure::Timeout;
}

std::string VerdictWords(const Verdict& verdict) {
  if (const EngineVerdict* refusing = verdict.Refusing()) {
    const bool both = verdict.of(Engine::Chromium).framing == Framing::Refused &&
                      verdict.of(Engine::Firefox).framing == Framing::Refused;
    if (both) return Format(kRefused, {refusing->reason});
    const bool chromium = refusing == &verdict.of(Engine::Chromium);
    return Format(kRefusedBy, {chromium ? kChromiumFamily : kFirefox, refusing->reason});
  }
  if (verdict.failure == CheckFailure::HttpStatus) {
    return Format(kUnknown, {Format(kHttpStatus, {std::to_string(verdict.status)})});
  }
  if (verdict.failure != CheckFailure::None) {
    return Format(kUnknown, {FailureWords(verdict.failure)});
  }
  return std::string(kShown);
}

// How many rows one call may look at for the background check, so that a
// long run of entries that need no check never holds up the window.
constexpr std::size_t kScanMost = 2000;

}  // namespace

FrameChecker::Fetch NetworkFetch() {
  return [](const std::string& url, std::stop_token stop) {
    return FetchForFrame(url, FetchLimits{}, std::move(stop));
  };
}

FrameChecks::FrameChecks(const StringList& entries, std::function<std::string()> page_dir)
    : entries_(entries), page_dir_(std::move(page_dir)) {}

void FrameChecks::Start(FrameChecker::Fetch fetch, std::function<void()> wake) {
  checker_.reset();
  if (!fetch) return;
  dir_ = page_dir_();
  wake_ = std::move(wake);
  checker_ = std::make_unique<FrameChecker>(std::move(fetch), wake_);
}

void FrameChecks::Restart() {
  next_ = 0;
  Feed();
}

void FrameChecks::Check(std::size_t row) {
  if (!checker_ || row >= entries_.Count()) return;
  dir_ = page_dir_();
  const std::optional<std::string> url = UrlOf(row);
  if (!url) return;
  // An answer that never came is asked for again: the network may be back.
  if (const Verdict* known = Known(*url); known != nullptr && IsNetworkFailure(known->failure)) {
    verdicts_.erase(*url);
  }
  Ask(*url, true);
}

bool FrameChecks::Arrived() {
  if (!checker_) return false;
  FrameChecker::Verdicts verdicts = checker_->TakeVerdicts();
  for (auto& [url, verdict] : verdicts) {
    asked_.erase(url);
    failures_ = IsNetworkFailure(verdict.failure) ? failures_ + 1 : 0;
    verdicts_.insert_or_assign(std::move(url), std::move(verdict));
  }
  Feed();
  return !verdicts.empty();
}

bool FrameChecks::Busy() const { return checker_ && checker_->Waiting() > 0; }

void FrameChecks::Settle(std::chrono::milliseconds most) {
  if (!checker_) return;
  checker_->WaitIdle(std::chrono::steady_clock::now() + most);
  Arrived();
}

bool FrameChecks::Marked(std::size_t row) {
  if (!checker_ || row >= entries_.Count()) return false;
  const std::optional<std::string> url = UrlOf(row);
  if (!url) return false;
  if (const Verdict* known = Known(*url)) return known->Refusing() != nullptr;
  if (!Offline()) Ask(*url, true);
  return false;
}

std::string FrameChecks::Words(std::size_t row) {
  if (!checker_ || row >= entries_.Count()) return {};
  dir_ = page_dir_();
  const std::string_view entry = entries_[row];
  const std::string address = PageAddress(entry, dir_);
  const std::optional<std::string> url = WebUrl(address);
  if (!url) return std::string(kNotWeb);
  const Verdict* known = Known(*url);
  if (known == nullptr) {
    if (Offline()) return std::string(kOffline);
    Ask(*url, true);
    return std::string(kChecking);
  }
  if (known->Refusing() == nullptr && address.size() != entry.size()) return std::string(kNoScheme);
  return VerdictWords(*known);
}

PageOptions FrameChecks::ForPage() const {
  PageOptions options{page_dir_(), {}};
  const bool any = std::any_of(verdicts_.begin(), verdicts_.end(), [](const auto& known) {
    return known.second.Refusing() != nullptr;
  });
  if (any) {
    options.refused = [this](std::string_view address) {
      const std::optional<std::string> url = WebUrl(address);
      const Verdict* known = url ? Known(*url) : nullptr;
      return known != nullptr && known->Refusing() != nullptr;
    };
  }
  return options;
}

std::optional<std::string> FrameChecks::UrlOf(std::size_t row) const {
  return WebUrl(PageAddress(entries_[row], dir_));
}

const Verdict* FrameChecks::Known(const std::string& url) const {
  const auto found = verdicts_.find(url);
  return found == verdicts_.end() ? nullptr : &found->second;
}

// Asked again, a check is only hurried: its verdict may be on its way.
void FrameChecks::Ask(const std::string& url, bool urgent) {
  if (Known(url) != nullptr) return;
  if (asked_.insert(url).second) {
    checker_->Ask(url, urgent);
  } else if (urgent) {
    checker_->Hurry(url);
  }
}

void FrameChecks::Feed() {
  if (!checker_ || Offline()) return;
  dir_ = page_dir_();
  const std::size_t count = entries_.Count();
  // Counted up to the verdicts taken, not the checker's queue: fast failures
  // would empty that queue as quickly as it is fed, and offline the whole
  // list would be tried before the first failures are counted.
  for (std::size_t scanned = 0; next_ < count && asked_.size() < kAhead; ++scanned) {
    if (scanned == kScanMost) {
      wake_();  // the rest in a later turn of the event loop
      return;
    }
    if (const std::optional<std::string> url = UrlOf(next_); url) Ask(*url, false);
    ++next_;
  }
}

}  // namespace pirolan
