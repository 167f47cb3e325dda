#pragma once

// Whether a browser shows a site inside a frame of the start page: judged
// from the headers of the site's final answer, the way each engine judges
// them for a parent page opened from a file: URL. Such a parent is never the
// site's own origin, so "SAMEORIGIN" and "'self'" always refuse it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pirolan {

// The engines whose answers differ: Chromium's (Chrome, Edge, Brave, Vivaldi,
// Opera, ...) and Firefox's.
enum class Engine : std::uint8_t { Chromium, Firefox };
inline constexpr std::size_t kEngineCount = 2;

enum class Framing : std::uint8_t { Unknown, Shown, Refused };

struct EngineVerdict {
  Framing framing = Framing::Unknown;
  // For Refused: the header that refuses, as sent ("X-Frame-Options: DENY").
  std::string reason;
  bool operator==(const EngineVerdict&) const = default;
};

// Why a site could not be judged.
enum class CheckFailure : std::uint8_t {
  None,
  NameNotFound,  // the host name does not resolve (also: no network at all)
  NoConnection,  // refused, unreachable
  Timeout,
  Tls,         // no secure connection: certificate or handshake
  HttpStatus,  // the final answer is no success (4xx, 5xx, a redirect without end)
  BotWall,     // the answer is a challenge for robots, not the site
  Redirects,   // too many redirects
  Other,
};

struct Verdict {
  std::array<EngineVerdict, kEngineCount> engines{};  // both Unknown on a failure
  CheckFailure failure = CheckFailure::None;
  int status = 0;  // the final answer's HTTP status; 0 without one

  [[nodiscard]] const EngineVerdict& of(Engine e) const {
    return engines[static_cast<std::size_t>(e)];
  }
  // The first engine that refuses the site, nullptr when none does.
  [[nodiscard]] const EngineVerdict* Refusing() const;
  bool operator==(const Verdict&) const = default;
};

// One header field of an answer, name and value as received.
struct HeaderField {
  std::string name;
  std::string value;
};
using HeaderFields = std::vector<HeaderField>;

// The engines' verdicts on a document with these headers: CSP's
// frame-ancestors (of enforced policies; -Report-Only counts for nothing)
// where a policy has one, else X-Frame-Options as the HTML standard processes
// it. Unknown where an engine's answer cannot be told for sure.
std::array<EngineVerdict, kEngineCount> JudgeFraming(const HeaderFields& headers);

// The verdict on a final answer: judged by its headers when it is a success
// (2xx), else unknown: an error or a robot's challenge says nothing about
// the page itself.
Verdict JudgeAnswer(int status, const HeaderFields& headers);

// The verdict on a site that gave no answer to judge.
Verdict FailedCheck(CheckFailure failure, int status = 0);

// The values of every field called name (letter case aside), as HTTP's "get,
// decode, and split" gives them: split at commas outside quoted strings, each
// stripped of spaces and tabs.
std::vector<std::string_view> SplitFieldValues(const HeaderFields& headers, std::string_view name);

}  // namespace pirolan
