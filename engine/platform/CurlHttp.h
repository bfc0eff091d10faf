#pragma once
// One HTTP connection for a worker thread, over libcurl: a request in, the status and body out,
// or why there is none. Reuses its connection between requests. Not for several threads, but
// for abort(), which any thread may call.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

struct HttpAnswer {
  int status = 0;        ///< 0 when no answer came
  std::string body;
  std::string failure;   ///< why no answer came ("" when one did)
  bool timedOut = false;
};

class CurlHttp final {
 public:
  /// Answers longer than this are cut off and reported as a failure.
  static constexpr size_t kMaxAnswer = 64u << 20;

  /// `timeoutSeconds` bounds a whole request, connecting included.
  explicit CurlHttp(double timeoutSeconds);
  ~CurlHttp();
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  /// Sends `method` ("GET", "POST", "PUT") to `url` with the headers ("Name: value") and body.
  HttpAnswer send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                  const std::string& body);

  /// Ends the request under way within a few milliseconds, as a failure, and makes every later
  /// one fail at once: for quitting, when no answer is awaited any more.
  void abort();

 private:
  // curl's handle types are opaque void in its public header.
  struct EasyFree {
    void operator()(void* h) const;
  };
  struct MultiFree {
    void operator()(void* m) const;
  };
  // The multi handle is declared last so it is cleaned up before the easy one it drove.
  std::unique_ptr<void, EasyFree> handle_;
  std::unique_ptr<void, MultiFree> multi_;
  long timeoutMs_;
  std::atomic<bool> aborted_{false};
};

}  // namespace zop
