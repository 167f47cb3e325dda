#pragma once

// What the browsers made of the start page, as one line a test compares.

#include <string>

#include "pirolan/browser.h"

namespace pirolan::test {

// "Firefox: 1 set, running /h/p; Chromium: 2 set" (failures "running <dir>",
// "value" or their text; "by hand"; "was 3" for a changed startup page).
inline std::string Summary(const browser::Outcome& outcome) {
  std::string text;
  for (const browser::Report& r : outcome.reports()) {
    if (!text.empty()) text += "; ";
    text += r.browser + ": " + std::to_string(r.set) + " set";
    for (const browser::Failure& f : r.failures) {
      text += ", ";
      switch (f.reason) {
        case browser::Reason::kRunning:
          text += "running " + f.detail;
          break;
        case browser::Reason::kValue:
          text += "value";
          break;
        case browser::Reason::kMessage:
          text += f.detail;
          break;
      }
    }
    if (r.by_hand) text += ", by hand";
    if (r.startup_page_was) text += ", was " + std::to_string(*r.startup_page_was);
  }
  return text;
}

}  // namespace pirolan::test
