// A loopback HTTP/1.1 server that answers every request with the one answer set last, over
// connections kept alive, so the API client reads fuzzed answers through the whole HTTP layer at
// hundreds a second. The answer's head takes one of several forms (reason phrases, extra and
// repeated headers, a chunked body, HTTP/1.0 with a close) and may be cut short: closed before
// any answer, or in the middle of its body. One thread serves every connection; it stops with the
// server.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace backendlink::fuzzing {

// How an answer goes out; the first four carry the whole answer, the last two none.
enum class HeadForm : std::uint8_t {
  plain,         // status line, Content-Type and Content-Length
  odd_headers,   // another reason phrase, header names in other cases, repeated headers
  chunked,       // Transfer-Encoding: chunked, in chunks of the seed's sizes
  closing,       // HTTP/1.0 with Connection: close, then the connection closes
  closed_early,  // the connection closes without an answer
  cut_mid_body,  // a longer Content-Length than the body sent, then the connection closes
};
inline constexpr std::uint8_t HEAD_FORMS = 6;

inline bool carries_answer(HeadForm form) {
  return form != HeadForm::closed_early && form != HeadForm::cut_mid_body;
}

class AnsweringServer {
 public:
  AnsweringServer();
  ~AnsweringServer();
  AnsweringServer(const AnsweringServer&) = delete;
  AnsweringServer& operator=(const AnsweringServer&) = delete;

  // http://127.0.0.1:<port>
  std::string base_url() const;
  // The status and body of every answer from now on. A status that carries no body by its
  // definition (204, 205, 304) is sent without one.
  void answer_with(int status, std::string body, HeadForm form = HeadForm::plain,
                   std::uint8_t seed = 0);
  // What a client receives as the body of `status`.
  static std::string body_sent(int status, const std::string& body);

 private:
  void serve();
  // The bytes to send, and whether the connection closes after them.
  std::string answer(bool& then_close) const;

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  HeadForm form_ = HeadForm::plain;
  std::uint8_t seed_ = 0;
  std::thread thread_;
};

}  // namespace backendlink::fuzzing
