#include "pirolan/framing.h"

#include <algorithm>
#include <optional>

namespace pirolan {
namespace {

constexpr std::string_view kFrameOptions = "X-Frame-Options";
constexpr std::string_view kPolicy = "Content-Security-Policy";
constexpr std::string_view kFrameAncestors = "frame-ancestors";
// A reason is shown in the status bar and read out: a long source list is cut.
constexpr std::size_t kReasonMost = 160;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithLetters(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameLetters(text.substr(0, start.size()), start);
}

// CSP's ASCII whitespace, and HTTP's tab or space.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsTabOrSpace(char c) { return c == ' ' || c == '\t'; }

template <class Pred>
std::string_view Strip(std::string_view text, Pred is_space) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// "Header: value" with only printable ASCII, and not too long to read.
std::string Reason(std::string_view header, std::string_view value) {
  std::string text(header);
  text += ": ";
  for (const char c : value.substr(0, kReasonMost)) {
    text += c >= ' ' && c <= '~' ? c : '?';
  }
  if (value.size() > kReasonMost) text += "\xE2\x80\xA6";  // …
  return text;
}

// Where the quoted string that starts at text[at] ends (one past its closing
// quote, or the end of the text).
std::size_t QuotedStringEnd(std::string_view text, std::size_t at) {
  for (++at; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;  // the escaped character, whatever it is
    } else if (text[at] == '"') {
      return at + 1;
    }
  }
  return text.size();
}

void SplitOneValue(std::string_view value, std::vector<std::string_view>& out) {
  std::size_t start = 0;
  std::size_t at = 0;
  while (true) {
    while (at < value.size() && value[at] != ',') {
      at = value[at] == '"' ? QuotedStringEnd(value, at) : at + 1;
    }
    out.push_back(Strip(value.substr(start, at - start), IsTabOrSpace));
    if (at >= value.size()) return;
    start = ++at;
  }
}

// X-Frame-Options as the HTML standard processes it: a single "deny" or
// "sameorigin" refuses; so does a mix of different values where one of them
// is "deny", "sameorigin" or "allowall"; anything else ("ALLOW-FROM", an
// unknown value) is ignored.
std::optional<std::string> FrameOptionsRefusal(const HeaderFields& headers) {
  std::vector<std::string> values;
  for (const std::string_view v : SplitFieldValues(headers, kFrameOptions)) {
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    if (std::find(values.begin(), values.end(), lower) == values.end()) values.push_back(lower);
  }
  const auto known = [](const std::string& v) {
    return v == "deny" || v == "sameorigin" || v == "allowall";
  };
  const bool refused =
      values.size() > 1 ? std::any_of(values.begin(), values.end(), known)
                        : values.size() == 1 && (values[0] == "deny" || values[0] == "sameorigin");
  if (!refused) return std::nullopt;
  std::string sent;
  for (const HeaderField& field : headers) {
    if (!SameLetters(field.name, kFrameOptions)) continue;
    if (!sent.empty()) sent += ", ";
    sent += Strip(field.value, IsTabOrSpace);
  }
  return Reason(kFrameOptions, sent);
}

// What one source expression of frame-ancestors says about a parent opened
// from a file: URL.
enum class Match : std::uint8_t { No, Yes, Unsure };

Match SourceMatchesFile(std::string_view source, Engine engine) {
  // "*" stands for the network schemes in Chromium; Firefox lets file: in.
  if (source == "*") return engine == Engine::Firefox ? Match::Yes : Match::No;
  if (SameLetters(source, "file:") || SameLetters(source, "file://*")) return Match::Yes;
  // Other sources with the file scheme (hosts, paths): not tried out.
  if (StartsWithLetters(source, "file:")) return Match::Unsure;
  // Keywords, nonces, hashes, hosts and other schemes never match a file.
  return Match::No;
}

// One frame-ancestors directive's verdict for the engine: shown when a source
// matches, refused when none does ("'none'" and an empty list included).
Framing AncestorsVerdict(std::string_view sources, Engine engine) {
  Framing verdict = Framing::Refused;
  while (!sources.empty()) {
    const auto end = std::find_if(sources.begin(), sources.end(), IsAsciiSpace);
    const auto length = static_cast<std::size_t>(end - sources.begin());
    const Match match = SourceMatchesFile(sources.substr(0, length), engine);
    if (match == Match::Yes) return Framing::Shown;
    if (match == Match::Unsure) verdict = Framing::Unknown;
    sources = Strip(sources.substr(length), IsAsciiSpace);
  }
  return verdict;
}

// The frame-ancestors directive of one serialized policy, if it has one: its
// first, as a policy's later directives of the same name are ignored.
std::optional<std::string_view> AncestorsDirective(std::string_view policy) {
  while (true) {
    const std::size_t semicolon = policy.find(';');
    const std::string_view directive = Strip(policy.substr(0, semicolon), IsAsciiSpace);
    const auto name_end = std::find_if(directive.begin(), directive.end(), IsAsciiSpace);
    const std::string_view name =
        directive.substr(0, static_cast<std::size_t>(name_end - directive.begin()));
    if (SameLetters(name, kFrameAncestors)) return directive;
    if (semicolon == std::string_view::npos) return std::nullopt;
    policy.remove_prefix(semicolon + 1);
  }
}

struct PolicyVerdict {
  bool present = false;  // some enforced policy has frame-ancestors
  EngineVerdict verdict;
};

// Every enforced policy must let the parent in: the first that refuses
// decides; one that cannot be told makes the whole unknown.
PolicyVerdict AncestorsPolicies(const HeaderFields& headers, Engine engine) {
  PolicyVerdict result{false, {Framing::Shown, {}}};
  for (const HeaderField& field : headers) {
    if (!SameLetters(field.name, kPolicy)) continue;
    std::string_view list = field.value;
    while (true) {  // a field may hold several policies, split by commas
      const std::size_t comma = list.find(',');
      if (const auto directive = AncestorsDirective(list.substr(0, comma))) {
        result.present = true;
        const Framing framing = AncestorsVerdict(
            Strip(directive->substr(kFrameAncestors.size()), IsAsciiSpace), engine);
        if (framing == Framing::Refused) return {true, {framing, Reason(kPolicy, *directive)}};
        if (framing == Framing::Unknown) result.verdict.framing = Framing::Unknown;
      }
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  return result;
}

// A success that is in fact a robot's challenge (Cloudflare marks its own).
bool IsBotWall(const HeaderFields& headers) {
  return std::any_of(headers.begin(), headers.end(), [](const HeaderField& field) {
    return SameLetters(field.name, "cf-mitigated") &&
           SameLetters(Strip(field.value, IsTabOrSpace), "challenge");
  });
}

}  // namespace

std::vector<std::string_view> SplitFieldValues(const HeaderFields& headers, std::string_view name) {
  std::vector<std::string_view> values;
  for (const HeaderField& field : headers) {
    if (SameLetters(field.name, name)) SplitOneValue(field.value, values);
  }
  return values;
}

const EngineVerdict* Verdict::Refusing() const {
  const auto found = std::find_if(engines.begin(), engines.end(), [](const EngineVerdict& v) {
    return v.framing == Framing::Refused;
  });
  return found == engines.end() ? nullptr : &*found;
}

std::array<EngineVerdict, kEngineCount> JudgeFraming(const HeaderFields& headers) {
  std::array<EngineVerdict, kEngineCount> verdicts;
  const std::optional<std::string> frame_options = FrameOptionsRefusal(headers);
  for (const Engine engine : {Engine::Chromium, Engine::Firefox}) {
    EngineVerdict& verdict = verdicts[static_cast<std::size_t>(engine)];
    if (PolicyVerdict policies = AncestorsPolicies(headers, engine); policies.present) {
      verdict = std::move(policies.verdict);  // X-Frame-Options is ignored then
    } else if (frame_options) {
      verdict = {Framing::Refused, *frame_options};
    } else {
      verdict = {Framing::Shown, {}};
    }
  }
  return verdicts;
}

Verdict JudgeAnswer(int status, const HeaderFields& headers) {
  if (IsBotWall(headers)) return FailedCheck(CheckFailure::BotWall, status);
  if (status < 200 || status > 299) return FailedCheck(CheckFailure::HttpStatus, status);
  return {JudgeFraming(headers), CheckFailure::None, status};
}

Verdict FailedCheck(CheckFailure failure, int status) { return {{}, failure, status}; }

}  // namespace pirolan
