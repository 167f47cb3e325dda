#include "pirolan/browser.h"

#include <utility>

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

Report& Outcome::Of(std::string_view browser) {
  for (Report& r : reports_) {
    if (r.browser == browser) return r;
  }
  Report& added = reports_.emplace_back();
  added.browser = browser;
  return added;
}

void Outcome::Set(std::string_view browser) { ++Of(browser).set; }

void Outcome::Failed(std::string_view browser, Failure failure) {
  Of(browser).failures.push_back(std::move(failure));
}

void Outcome::ByHand(std::string_view browser) { Of(browser).by_hand = true; }

void Outcome::StartupPageChanged(std::string_view browser, int was) {
  Of(browser).startup_page_was = was;
}

}  // namespace pirolan::browser
