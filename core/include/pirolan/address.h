#pragma once

// What an entry's address becomes on the start page, and what a browser asks
// the network for when it loads it.

#include <optional>
#include <string>
#include <string_view>

namespace pirolan {

// True when entry has no scheme and begins with a host name that has at least
// one dot (letters, digits and hyphens; optionally a port), followed by
// nothing or by "/", "?" or "#": "www.spiegel.de", "example.com:8080/x". As
// an address bar reads it, "host:port" is no scheme.
bool LooksLikeHost(std::string_view entry);

// The address the page gives an entry: https:// put before an entry that
// looks like a host name (LooksLikeHost) and names no file or folder in
// page_dir (the folder of the page, ending with its separator); any other
// entry as it is. "abc" stays "abc", "seite.htm" stays as it is when that
// file exists.
std::string PageAddress(std::string_view entry, const std::string& page_dir);
// Whether PageAddress puts "https://" before entry.
bool GetsHttps(std::string_view entry, const std::string& page_dir);

// The URL a browser asks for when it loads an http: or https: address from
// the page (the entry's bytes in the system's code page): blanks and
// controls around it dropped, backslashes read as slashes, the fragment
// left off, characters that a URL does not hold percent-encoded as UTF-8
// (the host's own letters stay as UTF-8). No value for any other address.
std::optional<std::string> WebUrl(std::string_view address);

}  // namespace pirolan
