#include "pirolan/browser.h"

#include <algorithm>

#include "pirolan/error.h"

namespace pirolan::browser {
namespace {

bool KeptInUrl(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

void AppendEncoded(std::string_view path, bool windows, std::string& url) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (char c : path) {
    if (windows && c == '\\') c = '/';
    if (KeptInUrl(c)) {
      url += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      url += '%';
      url += kHex[b >> 4];
      url += kHex[b & 0xF];
    }
  }
}

// "A", "A und B", "A, B und C".
std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? msg::kAnd : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string FileUrl(std::string_view path) {
  std::string url = "file://";
  if (path.substr(0, 1) == "/") {
    AppendEncoded(path, false, url);
    return url;
  }
  if (path.substr(0, 2) == "\\\\") {  // \\host\share\...
    AppendEncoded(path.substr(2), true, url);
    return url;
  }
  url += '/';
  const char drive = path.empty() ? '\0' : path[0];
  if (path.size() >= 2 && path[1] == ':' &&
      ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) {
    url.append(path.substr(0, 2));  // the drive stays as it is: C:
    path.remove_prefix(2);
  }
  AppendEncoded(path, true, url);
  return url;
}

void Outcome::Set(std::string_view browser) {
  if (std::find(set_.begin(), set_.end(), browser) == set_.end()) set_.emplace_back(browser);
}

void Outcome::Failed(std::string_view browser, std::string reason) {
  failed_.emplace_back(browser, std::move(reason));
}

void Outcome::Finish() const {
  const std::string none_set = Format(msg::kSetValue, {msg::kStartPageValue});
  if (failed_.empty()) {
    if (set_.empty()) throw Error(none_set);
    return;
  }
  std::string text = set_.empty() ? none_set : Format(msg::kPartlySet, {Names(set_)});
  for (const auto& [browser, reason] : failed_) {
    if (set_.empty() && reason == none_set) continue;  // the first line says it already
    text += '\n';
    text += browser;
    text += ": ";
    text += reason;
    // Each reason a sentence, as the error report makes of the last one.
    if (static_cast<unsigned char>(text.back()) > '.') text += '.';
  }
  throw Error(text);
}

}  // namespace pirolan::browser
