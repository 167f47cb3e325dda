#pragma once

// What "Erstellen" tells the user about the browsers: one box, its first line
// the confirmation or the failure, then what the user has to do in each
// browser that did not take the page.

#include <string>

#include "pirolan/browser.h"

namespace pirolan {

// Some browser wants the user's hand, and the page's address with it.
bool NeedsAddress(const browser::Outcome& outcome);

struct CreateMessage {
  std::string text;
  bool failed = false;  // no browser took the page, or one that was found did not
};

// address_on_clipboard: the address could be put there; else the text gives it.
CreateMessage CreateText(const browser::Outcome& outcome, bool address_on_clipboard);

// A reason as a sentence of a longer text: a full stop unless it ends in
// ".", "!", "?" or "…" already.
std::string Sentence(std::string text);

}  // namespace pirolan
