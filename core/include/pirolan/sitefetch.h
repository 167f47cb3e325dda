#pragma once

// Asking a site for the document a frame of the start page would show: one
// GET as a browser sends it for a frame's navigation, redirects followed, no
// cookies, no referrer, through the system's proxy settings and checked
// against the system's certificates. Only the final answer's status and
// header fields are read; its body is not fetched. libcurl on Linux, WinHTTP
// on Windows.

#include <array>
#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "pirolan/framing.h"

namespace pirolan {

struct FetchLimits {
  std::chrono::milliseconds connect{3000};  // to resolve the name and connect, per hop
  std::chrono::milliseconds total{6000};    // the whole fetch, redirects included
  long redirects = 10;
  // Certificates to trust instead of the system's store (tests; Linux only).
  std::string ca_file;
};

struct FetchResult {
  CheckFailure failure = CheckFailure::None;
  int status = 0;        // the final answer's, 0 without one
  HeaderFields headers;  // the final answer's
};

// The request header fields a browser sends for a frame's navigation from a
// page of another site, with a common browser's user agent: nothing that
// tells one user from another.
inline constexpr std::string_view kFetchUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:140.0) Gecko/20100101 Firefox/140.0";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFrameRequestFields{{
    {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
    {"Accept-Language", "de,en-US;q=0.7,en;q=0.3"},
    {"Accept-Encoding", "gzip, deflate, br, zstd"},
    {"Upgrade-Insecure-Requests", "1"},
    {"Sec-Fetch-Dest", "iframe"},
    {"Sec-Fetch-Mode", "navigate"},
    {"Sec-Fetch-Site", "cross-site"},
    {"Sec-Fetch-Storage-Access", "none"},
    {"Priority", "u=4"},
}};

// Fetches the final answer for an http: or https: URL within the limits;
// returns early, with CheckFailure::Other, once stop is requested. Safe to
// call from several threads at once. Throws nothing.
FetchResult FetchForFrame(const std::string& url, const FetchLimits& limits, std::stop_token stop);

// One header line of an answer ("Name: value", its line break stripped)
// added to fields; a line starting with a blank continues the last value.
// Other lines (the status line) are ignored.
void AddHeaderLine(std::string_view line, HeaderFields& fields);

// The status code of a status line ("HTTP/1.1 200 OK", "HTTP/2 301"), 0 for
// any other line.
int StatusOfLine(std::string_view line);

}  // namespace pirolan
