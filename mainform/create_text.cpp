#include "create_text.h"

#include <algorithm>

#include "pirolan/error.h"

namespace pirolan {
namespace {

using browser::Reason;
using browser::Report;

constexpr std::string_view kSaved = "Ihre Startseite wurde gespeichert!";

std::string NoneSet() { return Format(msg::kSetValue, {msg::kStartPageValue}); }

// "A", "A und B", "A, B und C".
std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? msg::kAnd : ", ";
    text += names[i];
  }
  return text;
}

// The browsers that took the page; one some of whose profiles did not, with
// how many did.
std::vector<std::string> SetNames(const std::vector<Report>& reports) {
  std::vector<std::string> names;
  for (const Report& r : reports) {
    if (r.set == 0) continue;
    if (r.failures.empty()) {
      names.push_back(r.browser);
    } else {
      const std::size_t all = static_cast<std::size_t>(r.set) + r.failures.size();
      names.push_back(
          Format(msg::kSomeProfiles, {r.browser, std::to_string(r.set), std::to_string(all)}));
    }
  }
  return names;
}

std::string HowToSet(std::string_view browser) {
  for (const msg::StartPageMenu& menu : msg::kStartPageMenus) {
    if (menu.browser != browser) continue;
    std::string how(1, ' ');
    how += Sentence(Format(msg::kSetItYourself, {menu.steps}));
    return how;
  }
  return {};
}

std::string ReasonText(const browser::Failure& failure) {
  switch (failure.reason) {
    case Reason::kRunning:
      return Format(msg::kBrowserRunning, {failure.detail});
    case Reason::kValue:
      return NoneSet();
    case Reason::kMessage:
      break;
  }
  return failure.detail;
}

// Internet Explorer's value alone needs no hand: the text says it failed.
bool WantsHand(const Report& r) {
  return r.by_hand || std::any_of(r.failures.begin(), r.failures.end(),
                                  [](const auto& f) { return f.reason != Reason::kValue; });
}

// One line per browser however many of its profiles failed, so the box
// stays on the screen.
std::string FailureLine(const Report& r) {
  const browser::Failure& first = r.failures.front();
  std::string line = r.browser + ": " + Sentence(ReasonText(first));
  if (const std::size_t more = r.failures.size() - 1; more > 0) {
    line += ' ';
    line += Sentence(more == 1 ? std::string(msg::kOneMoreProfile)
                               : Format(msg::kMoreProfiles, {std::to_string(more)}));
  }
  // A running browser is closed and "Erstellen" clicked again; anything else
  // is set by hand.
  if (first.reason == Reason::kMessage) line += HowToSet(r.browser);
  return line;
}

// A browser that takes no start page from another program.
std::string ByHandLine(const Report& r) {
  return r.browser + ": " + Sentence(std::string(msg::kByHand)) + HowToSet(r.browser);
}

}  // namespace

std::string Sentence(std::string text) {
  constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  if (text.empty() || text.ends_with('.') || text.ends_with('!') || text.ends_with('?') ||
      text.ends_with(kEllipsis)) {
    return text;
  }
  return text + '.';
}

bool NeedsAddress(const browser::Outcome& outcome) {
  return std::any_of(outcome.reports().begin(), outcome.reports().end(), WantsHand);
}

CreateMessage CreateText(const browser::Outcome& outcome, bool address_on_clipboard) {
  const std::vector<Report>& reports = outcome.reports();
  const std::vector<std::string> set = SetNames(reports);
  const bool any_failed = std::any_of(reports.begin(), reports.end(),
                                      [](const Report& r) { return !r.failures.empty(); });
  CreateMessage message;
  message.failed = set.empty() || any_failed;
  message.text = set.empty()  ? NoneSet()
                 : any_failed ? Format(msg::kPartlySet, {Names(set)})
                              : std::string(kSaved);
  for (const Report& r : reports) {
    if (!r.startup_page_was) continue;
    const auto was = *r.startup_page_was == 0 ? msg::kStartupWasBlank : msg::kStartupWasSession;
    message.text += '\n';
    message.text += Sentence(Format(was, {r.browser}));
  }
  for (const Report& r : reports) {
    // With nothing set, the first line already says Internet Explorer's failure.
    if (!WantsHand(r) && (set.empty() || r.failures.empty())) continue;
    message.text += '\n';
    message.text += r.failures.empty() ? ByHandLine(r) : FailureLine(r);
  }
  if (NeedsAddress(outcome)) {
    message.text += '\n';
    message.text += Sentence(
        Format(address_on_clipboard ? msg::kOnClipboard : msg::kAddressIs, {outcome.url()}));
  }
  return message;
}

}  // namespace pirolan
