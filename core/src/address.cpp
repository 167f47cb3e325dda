#include "pirolan/address.h"

#include <algorithm>

#include "pirolan/fileio.h"
#include "pirolan/text.h"

namespace pirolan {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr int kPortMost = 65535;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A host name's letters: ASCII letters, digits and hyphens, and the letters
// of the upper half of Windows-1252 (all but the multiplication and division
// signs).
bool IsHostLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || IsDigit(c) || c == '-' ||
         (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

bool EndsHost(char c) { return c == '/' || c == '?' || c == '#'; }

// The length of the host and port the entry begins with, 0 for none.
std::size_t HostLength(std::string_view entry) {
  std::size_t at = 0;
  int dots = 0;
  while (true) {
    const std::size_t label = at;
    while (at < entry.size() && IsHostLetter(entry[at])) ++at;
    if (at == label) return 0;  // an empty label
    if (at == entry.size() || entry[at] != '.') break;
    ++dots;
    ++at;
  }
  if (dots == 0) return 0;
  if (at < entry.size() && entry[at] == ':') {
    const std::size_t digits = ++at;
    int port = 0;
    while (at < entry.size() && IsDigit(entry[at]) && port <= kPortMost) {
      port = port * 10 + (entry[at++] - '0');
    }
    if (at == digits || port > kPortMost) return 0;
  }
  return at == entry.size() || EndsHost(entry[at]) ? at : 0;
}

// What the URL parser drops before it reads: C0 controls and spaces around
// the address, and tabs and line breaks anywhere in it.
std::string Cleaned(std::string_view address) {
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!address.empty() && is_c0_or_space(address.front())) address.remove_prefix(1);
  while (!address.empty() && is_c0_or_space(address.back())) address.remove_suffix(1);
  std::string cleaned;
  for (const char c : address) {
    if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
  }
  return cleaned;
}

// The scheme's length with its colon when it is http: or https:, else 0.
std::size_t WebSchemeLength(std::string_view url) {
  for (const std::string_view scheme : {"http:", "https:"}) {
    if (url.size() >= scheme.size() &&
        std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
        })) {
      return scheme.size();
    }
  }
  return 0;
}

bool KeptInUrl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b > 0x20 && b < 0x7F && c != '"' && c != '<' && c != '>' && c != '`' && c != '{' &&
         c != '}' && c != '|' && c != '^';
}

void AppendEncoded(std::string_view utf8, bool host, std::string& url) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (KeptInUrl(c) || (host && b >= 0x80)) {
      url += c;
    } else {
      url += '%';
      url += kHex[b >> 4];
      url += kHex[b & 0xF];
    }
  }
}

}  // namespace

bool LooksLikeHost(std::string_view entry) { return HostLength(entry) != 0; }

bool GetsHttps(std::string_view entry, const std::string& page_dir) {
  const std::size_t host = HostLength(entry);
  return host != 0 && !FileExists(page_dir + EntryToUtf8(entry.substr(0, host)));
}

std::string PageAddress(std::string_view entry, const std::string& page_dir) {
  if (!GetsHttps(entry, page_dir)) return std::string(entry);
  return std::string(kHttps) + std::string(entry);
}

std::optional<std::string> WebUrl(std::string_view address) {
  std::string cleaned = Cleaned(address);
  const std::size_t scheme = WebSchemeLength(cleaned);
  if (scheme == 0) return std::nullopt;
  std::replace(cleaned.begin(), cleaned.end(), '\\', '/');
  std::string_view rest = std::string_view(cleaned).substr(scheme);
  rest = rest.substr(std::min(rest.find_first_not_of('/'), rest.size()));
  rest = rest.substr(0, rest.find('#'));
  const std::size_t host_end = std::min(rest.find_first_of("/?"), rest.size());
  if (host_end == 0) return std::nullopt;
  std::string url(cleaned.substr(0, scheme));
  std::transform(url.begin(), url.end(), url.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  url += "//";
  AppendEncoded(EntryToUtf8(rest.substr(0, host_end)), true, url);
  AppendEncoded(EntryToUtf8(rest.substr(host_end)), false, url);
  return url;
}

}  // namespace pirolan
