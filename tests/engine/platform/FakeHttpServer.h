/*
 * Plays the server side of a client test over a real loopback socket. The test queues replies, the
 * server thread takes connections one after another, reads a full request, stores it and then uses
 * up the reply at the front of the queue. A mutex guards the two lists that both threads touch,
 * and an atomic flag tells the thread to finish. Replies must be queued before the request that
 * should receive them, since an empty queue gives a 200 with an empty body.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for client tests: it records each request and answers
// with the next scripted reply (status and body), or keeps silent, or hangs up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zop::test {

class FakeHttpServer final {
 public:
  struct Reply {
    enum class Kind { Answer, Silent, HangUp } kind = Kind::Answer;
    int status = 200;
    std::string body;
  };
  struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  ///< names in lower case
  };

  FakeHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname below reads back which one it was,
    // so parallel test runs don't collide.
    at.sin_port = 0;
    socklen_t len = sizeof at;
    if (listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        ::listen(listener_, 16) == 0 && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &len) == 0)
      port_ = ntohs(at.sin_port);
    // Started even if listening failed; accept then fails at once and the thread ends, leaving a
    // joinable thread for the destructor.
    thread_ = std::thread([this] { serve(); });
  }
  /// Whether it listens: without a loopback port every request would fail for another reason.
  bool ok() const { return port_ != 0; }
  ~FakeHttpServer() {
    // Set before the sockets are shut down, so that a silent reply in progress leaves its loop and
    // the thread can be joined.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

  /// "http://127.0.0.1:<port>".
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void reply(Reply r) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(r));
  }
  void reply(int status, std::string body) { reply(Reply{Reply::Kind::Answer, status, std::move(body)}); }
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      const int c = ::accept(listener_, nullptr, nullptr);
      // This is the normal way out as well: shutting down the listener makes the blocked accept
      // fail.
      if (c < 0) return;
      handle(c);
      ::close(c);
    }
  }

  void handle(int c) {
    std::string data;
    char buf[4096];
    size_t headerEnd;
    // TCP may deliver the header in several pieces, so reading goes on until the blank line has
    // arrived.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      data.append(buf, static_cast<size_t>(n));
    }
    Request r;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    r.method = first.substr(0, first.find(' '));
    // Takes what lies between the first and last space: in "GET /a HTTP/1.1" these are at 3 and 6,
    // which gives 2 characters from position 4, "/a".
    r.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    size_t length = 0;
    while (lineEnd != std::string::npos) {
      const size_t next = head.find("\r\n", lineEnd + 2);
      // The last header line has no line break after it, because head was cut at the blank line;
      // npos then takes the rest.
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      lineEnd = next;
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      if (name == "content-length") length = std::stoul(value);
      r.headers[name] = value;
    }
    // Part of the body may have come in with the header; the loop below fetches what
    // Content-Length says is still due.
    r.body = data.substr(headerEnd + 4);
    while (r.body.size() < length) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      r.body.append(buf, static_cast<size_t>(n));
    }
    Reply reply;
    {
      // The request is stored before the answer goes out, so a client that has its answer will
      // find the request in requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
      if (!replies_.empty()) {
        reply = std::move(replies_.front());
        replies_.pop_front();
      }
    }
    if (reply.kind == Reply::Kind::HangUp) return;
    if (reply.kind == Reply::Kind::Silent) {
      // A non-blocking recv gives 0 once the client has closed and -1 while nothing is there, so
      // this holds the connection until the client gives up or the server stops. Later connections
      // wait in the listen queue meanwhile.
      while (!stop_ && ::recv(c, buf, sizeof buf, MSG_DONTWAIT) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    const std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\n" +
                            "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            reply.body;
    ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::deque<Reply> replies_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace zop::test
