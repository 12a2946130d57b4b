// A loopback HTTP/1.1 server that answers every request with the one answer set last, over
// connections kept alive, so the API client reads fuzzed answers through the whole HTTP layer at
// thousands a second. One thread serves every connection; it stops with the server.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace backendlink::fuzzing {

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
  void answer_with(int status, std::string body);
  // What a client receives as the body of `status`.
  static std::string body_sent(int status, const std::string& body);

 private:
  void serve();
  std::string answer() const;

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::thread thread_;
};

}  // namespace backendlink::fuzzing
