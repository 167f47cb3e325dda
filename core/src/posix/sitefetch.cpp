// The fetch on libcurl. Each fetch runs its own multi handle, so that a stop
// request wakes its wait at once (curl_multi_wakeup) instead of after the
// next progress tick.

#include <curl/curl.h>

#include <memory>
#include <stop_token>

#include "pirolan/sitefetch.h"

namespace pirolan {
namespace {

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiFree {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using Multi = std::unique_ptr<CURLM, MultiFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

// Once per process, before the first handle (thread-safe from libcurl 7.84).
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// The answers as their header lines arrive: each status line starts a new
// one (an informational answer, a redirect followed, the final answer).
struct Answer {
  int status = 0;
  HeaderFields headers;
  bool complete = false;  // its blank line has arrived
};

std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& answer = *static_cast<Answer*>(user);
  const std::string_view line(data, size * count);
  if (const int status = StatusOfLine(line); status != 0) {
    answer = {status, {}, false};
  } else if (line == "\r\n" || line == "\n") {
    answer.complete = true;
  } else {
    AddHeaderLine(line, answer.headers);
  }
  return size * count;
}

// The body is not wanted: the first byte of it ends the transfer.
std::size_t OnBody(char*, std::size_t, std::size_t, void*) { return 0; }

List RequestFields() {
  curl_slist* list = nullptr;
  for (const auto& [name, value] : kFrameRequestFields) {
    std::string field(name);
    field += ": ";
    field += value;
    curl_slist* longer = curl_slist_append(list, field.c_str());
    if (longer == nullptr) break;
    list = longer;
  }
  return List(list);
}

bool SetUp(CURL* easy, const std::string& url, const FetchLimits& limits, const curl_slist* fields,
           Answer& answer) {
  const std::string agent(kFetchUserAgent);
  bool ok = true;
  const auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, limits.redirects);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_USERAGENT, agent.c_str());
  set(CURLOPT_HTTPHEADER, fields);
  set(CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  set(CURLOPT_HEADERDATA, &answer);
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  if (!limits.ca_file.empty()) set(CURLOPT_CAINFO, limits.ca_file.c_str());
  return ok;
}

CheckFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return CheckFailure::NameNotFound;
    case CURLE_COULDNT_CONNECT:
      return CheckFailure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
      return CheckFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return CheckFailure::Tls;
    case CURLE_TOO_MANY_REDIRECTS:
      return CheckFailure::Redirects;
    default:
      return CheckFailure::Other;
  }
}

// Runs the transfer until it ends or stop is requested; its result code.
CURLcode Run(CURLM* multi, std::stop_token stop) {
  const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
  int running = 1;
  while (!stop.stop_requested()) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) break;
    // libcurl shortens the wait to its own next timeout.
    if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
  }
  if (stop.stop_requested()) return CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

}  // namespace

FetchResult FetchForFrame(const std::string& url, const FetchLimits& limits, std::stop_token stop) {
  if (!CurlReady()) return {CheckFailure::Other, 0, {}};
  const Easy easy(curl_easy_init());
  const Multi multi(curl_multi_init());
  const List fields = RequestFields();
  Answer answer;
  if (!easy || !multi || !fields || !SetUp(easy.get(), url, limits, fields.get(), answer) ||
      curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
    return {CheckFailure::Other, 0, {}};
  }
  const CURLcode code = Run(multi.get(), stop);
  curl_multi_remove_handle(multi.get(), easy.get());
  // A body refused by OnBody ends the transfer with a write error.
  const bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && answer.complete);
  if (!answered || answer.status == 0) return {FailureOf(code), answer.status, {}};
  return {CheckFailure::None, answer.status, std::move(answer.headers)};
}

}  // namespace pirolan
