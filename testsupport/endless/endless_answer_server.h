// A hostile HTTP/1.1 server on 127.0.0.1 for the tests and benchmarks of answer caps: each
// connection gets a 200 whose body streams (chunked, or with its length declared up front) until
// the client goes away or `body_bytes` are sent; a request first goes through `redirects` 302s to
// other paths of this server. It counts the body bytes it managed to send, so a test can tell how
// far ahead of its cap a client read.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct EndlessAnswer {
  std::size_t body_bytes = 0;  // at most this many, then the connection closes
  bool chunked = true;         // else the head declares body_bytes as the length
  std::string body_start;      // the body's first bytes ("[" makes an endless JSON text)
  int redirects = 0;           // same-origin 302s before the streamed answer (to "/N/...")
};

class EndlessAnswerServer {
 public:
  explicit EndlessAnswerServer(EndlessAnswer answer);
  ~EndlessAnswerServer();
  EndlessAnswerServer(const EndlessAnswerServer&) = delete;
  EndlessAnswerServer& operator=(const EndlessAnswerServer&) = delete;

  std::string url(const std::string& path = "/") const;
  // Body bytes written to the client so far (the most of any one answer, should it be asked again).
  std::size_t sent() const { return sent_.load(); }
  // Waits, up to `deadline`, until a streamed answer has ended (the client went away or all was
  // sent); false when none has.
  bool wait_until_streamed(std::chrono::milliseconds deadline) const;
  // True while the client has taken nothing for a tenth of a second: it holds the answer back.
  bool held_back() const;

 private:
  void serve();
  bool serve_one(int fd);
  void count_sent(std::size_t bytes);
  bool send_all(int fd,
                const std::string&
                    data);  // true when the streamed answer went out (or was cut by the client)

  EndlessAnswer answer_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> streamed_{false};
  std::atomic<std::size_t> sent_{0};
  std::atomic<long long> waiting_since_ms_{0};  // steady-clock ms; 0 while not waiting
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by thread_ only, until it is joined
};

}  // namespace testsupport
