// A scripted HTTP/1.1 server on 127.0.0.1 for tests of the HTTP layer and of its users: each
// request gets the next scripted answer (status and body, a delay, a hang, or a bare close), and
// every request is recorded so a test can check what reached the server. Each connection is
// closed after its answer, or, with keep_alive(), kept for the next request.
#pragma once

#include <services/http/http_client.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services::http::testing {

struct ScriptedAnswer {
  enum class Action { answer, hang, close };
  int status = 200;
  std::string body;
  Headers headers;
  std::chrono::milliseconds delay{0};  // before the answer is written
  Action action = Action::answer;
  // With keep_alive(): the connection is closed after this answer all the same, without saying
  // so in the answer (as a server does whose idle connections time out).
  bool then_close = false;

  static ScriptedAnswer hang() { return {0, {}, {}, {}, Action::hang}; }
  static ScriptedAnswer close() { return {0, {}, {}, {}, Action::close}; }
};

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query as sent
  Headers headers;
  std::string body;
  std::string header(const std::string& name) const;
};

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path = "/") const;
  // Answers used in order, one per request; once they run out every request gets the fallback.
  void script(std::vector<ScriptedAnswer> answers);
  void set_fallback(ScriptedAnswer answer);
  // Every request for `target` (path and query) gets `answer`, before the script and the fallback.
  void route(const std::string& target, ScriptedAnswer answer);
  std::vector<RecordedRequest> requests() const;
  // Answers keep their connection open for the next request from now on.
  void keep_alive();
  // The connections accepted so far.
  std::size_t connections() const;

 private:
  void accept_loop();
  void serve(int fd);
  ScriptedAnswer next_answer(const std::string& target);

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::deque<ScriptedAnswer> script_;
  ScriptedAnswer fallback_;
  std::map<std::string, ScriptedAnswer> routes_;
  std::vector<RecordedRequest> requests_;
  bool keep_alive_ = false;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace services::http::testing
