/*
 * Runs one blocking HTTP request at a time by driving a curl easy handle through a multi handle.
 * send() sets the easy handle up afresh, then alternates perform and poll while collect() appends
 * what arrives to the answer's body. Both handles live across requests. abort() reaches a running
 * send() through aborted_, which nothing here clears, so later sends fail at once.
 */
#include "engine/platform/CurlHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zop {
namespace {

// The flag tells send() why curl reported a write error, which alone would not name the size
// limit.
struct Sink {
  std::string* body;
  bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Checked before appending, so a body of exactly kMaxAnswer bytes passes and one byte more ends
  // the transfer.
  if (sink->body->size() + n > CurlHttp::kMaxAnswer) {
    sink->tooLong = true;
    return 0;  // makes curl stop with a write error
  }
  sink->body->append(data, n);
  return n;
}

}  // namespace

CurlHttp::CurlHttp(double timeoutSeconds) : timeoutMs_(static_cast<long>(timeoutSeconds * 1000)) {
  // Not thread-safe, and needed once per process.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  handle_.reset(curl_easy_init());
  // The multi interface lets the transfer be watched, and woken, while it waits on the network.
  multi_.reset(curl_multi_init());
}

CurlHttp::~CurlHttp() = default;

void CurlHttp::EasyFree::operator()(void* h) const { curl_easy_cleanup(static_cast<CURL*>(h)); }
void CurlHttp::MultiFree::operator()(void* m) const { curl_multi_cleanup(static_cast<CURLM*>(m)); }

void CurlHttp::abort() {
  // Set before the wake-up, so the loop in send() finds it true when its poll returns.
  aborted_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_.get()));
}

HttpAnswer CurlHttp::send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                          const std::string& body) {
  HttpAnswer answer;
  CURL* c = static_cast<CURL*>(handle_.get());
  CURLM* m = static_cast<CURLM*>(multi_.get());
  if (!c || !m) {
    answer.failure = "no HTTP client";
    return answer;
  }
  if (aborted_) {
    answer.failure = "aborted";
    return answer;
  }
  // Clears the last request's options, some of which point at locals of that call, but keeps open
  // connections.
  curl_easy_reset(c);
  char error[CURL_ERROR_SIZE] = "";
  Sink sink{&answer.body};
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  // Without this curl waits a second for a "100 Continue" before sending a larger body.
  list = curl_slist_append(list, "Expect:");
  // Curl does not copy the list, so it must live until the transfer is over.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> ownedList(list, &curl_slist_free_all);
  const std::string verb(method);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
  // Curl does not copy the body either. The explicit size lets it hold zero bytes, and
  // CUSTOMREQUEST keeps a "PUT" from going out as the POST that POSTFIELDS implies.
  if (verb != "GET") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs_);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // Stays a failure unless a finished message arrives, so a loop left on a curl error is not taken
  // for success.
  CURLcode rc = CURLE_FAILED_INIT;
  if (curl_multi_add_handle(m, c) == CURLM_OK) {
    int running = 1;
    // The poll's own limit bounds how late an abort is seen, even if a wake-up were missed.
    while (!aborted_ && curl_multi_perform(m, &running) == CURLM_OK && running)
      if (curl_multi_poll(m, nullptr, 0, 50, nullptr) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) rc = msg->data.result;
    if (aborted_) rc = CURLE_ABORTED_BY_CALLBACK;
    curl_multi_remove_handle(m, c);
  }
  // Only a failed transfer lands here, and its partial body is discarded; a 404 is a normal answer
  // with status 404.
  if (rc != CURLE_OK) {
    answer.status = 0;
    answer.body.clear();
    answer.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
    if (sink.tooLong) answer.failure = "the answer is longer than " + std::to_string(kMaxAnswer >> 20) + " MB";
    else if (aborted_) answer.failure = "aborted";
    else answer.failure = *error ? error : curl_easy_strerror(rc);
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  return answer;
}

}  // namespace zop
