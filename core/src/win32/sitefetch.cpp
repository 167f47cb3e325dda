// The fetch on WinHTTP, in its asynchronous mode: the fetching thread waits
// for each step's completion together with the stop request and the fetch's
// deadline, and closes the request itself when either comes first (closing
// is the documented way to end an asynchronous request).

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "pirolan/sitefetch.h"
#include "pirolan/wide.h"

namespace pirolan {
namespace {

using Clock = std::chrono::steady_clock;
// How soon a stop request ends a fetch.
constexpr std::chrono::milliseconds kStopLook{20};

class Internet {
 public:
  explicit Internet(HINTERNET h = nullptr) : h_(h) {}
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  ~Internet() { Close(); }
  [[nodiscard]] HINTERNET get() const { return h_; }
  void Close() {
    if (h_ != nullptr) ::WinHttpCloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HINTERNET h_;
};

// What the status callback reports, on WinHTTP's own threads. The fetching
// thread and the request handle each own a share: the handle's ends with its
// last callback, which may come long after the fetch has closed it (Wine
// completes a pending receive before it lets the handle go).
struct Progress {
  std::mutex mutex;
  std::condition_variable changed;
  DWORD done = 0;   // the WINHTTP_CALLBACK_STATUS_ of the step that ended, 0 while it runs
  DWORD error = 0;  // its error, for REQUEST_ERROR
  std::atomic<int> owners{1};
};

void Release(Progress* progress) {
  if (progress->owners.fetch_sub(1) == 1) delete progress;
}

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD) {
  // WinHTTP hands the request's context back as an integer.
  auto* progress = reinterpret_cast<Progress*>(context);  // NOLINT(performance-no-int-to-ptr)
  if (progress == nullptr) return;
  if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
    Release(progress);
    return;
  }
  if (status != WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE &&
      status != WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE &&
      status != WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
    return;
  }
  const std::lock_guard lock(progress->mutex);
  progress->done = status;
  if (status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
    progress->error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
  }
  progress->changed.notify_all();
}

// A session for the user's proxy settings: the system's automatic choice
// where Windows has it (8.1 on), else a proxy the user set by hand, else the
// machine's WinHTTP proxy.
HINTERNET OpenSession() {
  const std::wstring agent = win32::Wide(kFetchUserAgent);
  if (HINTERNET s =
          ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                        WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC)) {
    return s;
  }
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG user{};
  HINTERNET session = nullptr;
  if (::WinHttpGetIEProxyConfigForCurrentUser(&user) && user.lpszProxy != nullptr) {
    session = ::WinHttpOpen(
        agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, user.lpszProxy,
        user.lpszProxyBypass != nullptr ? user.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS,
        WINHTTP_FLAG_ASYNC);
  }
  for (LPWSTR text : {user.lpszAutoConfigUrl, user.lpszProxy, user.lpszProxyBypass}) {
    if (text != nullptr) ::GlobalFree(text);
  }
  if (session != nullptr) return session;
  return ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                       WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
}

constexpr unsigned kLatin1 = 28591;  // ISO-8859-1

int Millis(std::chrono::milliseconds time) { return static_cast<int>(time.count()); }

void Limit(HINTERNET session, const FetchLimits& limits) {
  ::WinHttpSetTimeouts(session, Millis(limits.connect), Millis(limits.connect),
                       Millis(limits.total), Millis(limits.total));
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;  // as browsers: https to http too
  ::WinHttpSetOption(session, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  auto redirects = static_cast<DWORD>(limits.redirects);
  ::WinHttpSetOption(session, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                     sizeof redirects);
}

std::wstring RequestFields() {
  std::wstring fields;
  for (const auto& [name, value] : kFrameRequestFields) {
    fields += win32::Wide(name) + L": " + win32::Wide(value) + L"\r\n";
  }
  return fields;
}

CheckFailure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return CheckFailure::NameNotFound;
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return CheckFailure::NoConnection;
    case ERROR_WINHTTP_TIMEOUT:
      return CheckFailure::Timeout;
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
      return CheckFailure::Tls;
    case ERROR_WINHTTP_REDIRECT_FAILED:
      return CheckFailure::Redirects;
    default:
      return CheckFailure::Other;
  }
}

// One request, from sending to its answer's header fields.
class Request {
 public:
  Request(HINTERNET connect, const URL_COMPONENTS& url, Clock::time_point deadline)
      : deadline_(deadline) {
    const std::wstring path(url.lpszUrlPath, url.dwUrlPathLength + url.dwExtraInfoLength);
    const DWORD flags = url.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    request_ = ::WinHttpOpenRequest(connect, L"GET", path.empty() ? L"/" : path.c_str(), nullptr,
                                    WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    if (request_ == nullptr) return;
    DWORD no_cookies = WINHTTP_DISABLE_COOKIES;
    ::WinHttpSetOption(request_, WINHTTP_OPTION_DISABLE_FEATURE, &no_cookies, sizeof no_cookies);
    auto context = reinterpret_cast<DWORD_PTR>(progress_);
    if (::WinHttpSetOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) &&
        ::WinHttpSetStatusCallback(
            request_, OnStatus,
            WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
            0) != WINHTTP_INVALID_STATUS_CALLBACK) {
      ++progress_->owners;  // the handle's share, given back as it closes
    }
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    if (request_ != nullptr) ::WinHttpCloseHandle(request_);
    Release(progress_);
  }

  FetchResult Run(std::stop_token stop);

 private:
  // Starts a step: the callback says when it ends.
  void Starting() {
    const std::lock_guard lock(progress_->mutex);
    progress_->done = 0;
  }
  // Waits for the step started last; false when it failed, stop came or
  // time ran out (failure_ says which).
  bool Await(DWORD wanted, const std::stop_token& stop);
  [[nodiscard]] FetchResult Answer() const;

  HINTERNET request_ = nullptr;
  Progress* progress_ = new Progress;
  Clock::time_point deadline_;
  CheckFailure failure_ = CheckFailure::Other;
};

bool Request::Await(DWORD wanted, const std::stop_token& stop) {
  std::unique_lock lock(progress_->mutex);
  bool ended = false;
  // Stop is looked at between short waits, not called back: the end of a stop
  // callback waits on a semaphore whose wake-up MinGW's GCC 12 can lose.
  while (!ended && !stop.stop_requested() && Clock::now() < deadline_) {
    ended = progress_->changed.wait_until(lock, std::min(deadline_, Clock::now() + kStopLook),
                                          [this] { return progress_->done != 0; });
  }
  if (stop.stop_requested()) return false;
  if (!ended) {
    failure_ = CheckFailure::Timeout;
    return false;
  }
  if (progress_->done == wanted) return true;
  failure_ = FailureOf(progress_->error);
  return false;
}

FetchResult Request::Answer() const {
  DWORD status = 0;
  DWORD size = sizeof status;
  ::WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  size = 0;
  ::WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                        nullptr, &size, WINHTTP_NO_HEADER_INDEX);
  std::vector<wchar_t> raw(size / sizeof(wchar_t) + 1, L'\0');
  ::WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                        raw.data(), &size, WINHTTP_NO_HEADER_INDEX);
  // Field values are bytes; WinHTTP widened each to one character.
  const std::string text = win32::Narrow(raw.data(), kLatin1);
  FetchResult result{CheckFailure::None, static_cast<int>(status), {}};
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    AddHeaderLine(std::string_view(text).substr(start, end - start), result.headers);
    start = end + 2;
  }
  return result;
}

FetchResult Request::Run(std::stop_token stop) {
  if (request_ == nullptr) return {CheckFailure::Other, 0, {}};
  const std::wstring fields = RequestFields();
  Starting();
  if (!::WinHttpSendRequest(request_, fields.c_str(), static_cast<DWORD>(fields.size()),
                            WINHTTP_NO_REQUEST_DATA, 0, 0,
                            reinterpret_cast<DWORD_PTR>(progress_))) {
    return {FailureOf(::GetLastError()), 0, {}};
  }
  if (!Await(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, stop)) return {failure_, 0, {}};
  Starting();
  if (!::WinHttpReceiveResponse(request_, nullptr)) return {FailureOf(::GetLastError()), 0, {}};
  if (!Await(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, stop)) return {failure_, 0, {}};
  return Answer();
}

}  // namespace

FetchResult FetchForFrame(const std::string& url, const FetchLimits& limits, std::stop_token stop) {
  const Clock::time_point deadline = Clock::now() + limits.total;
  std::wstring wide = win32::Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
  if (!::WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    return {CheckFailure::Other, 0, {}};
  }
  const Internet session(OpenSession());
  if (session.get() == nullptr) return {CheckFailure::Other, 0, {}};
  Limit(session.get(), limits);
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  const Internet connect(::WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (connect.get() == nullptr) return {FailureOf(::GetLastError()), 0, {}};
  Request request(connect.get(), parts, deadline);
  return request.Run(std::move(stop));
}

}  // namespace pirolan
