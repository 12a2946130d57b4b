// The one-shot HTTP server of desktop sign-in: it listens on 127.0.0.1 on a port the system
// assigns, on a thread of its own, answers every request with the callback page or 204, and stops
// listening once a callback has decided the attempt. One server per attempt; its owner stops it.
#pragma once

#include <tarnwick/signin/loopback_callback.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTcpServer;

namespace tarnwick::signin {

class LoopbackServer {
 public:
  // Opens the listening socket; false when it cannot. The default listens on 127.0.0.1, port 0.
  using Listen = std::function<bool(QTcpServer&)>;

  // `chinese` chooses the page language at each request; `on_decided` runs once, on the server
  // thread, right after the deciding request. Both must be callable from that thread.
  LoopbackServer(std::string expected_state, std::function<bool()> chinese,
                 std::function<void()> on_decided, Listen listen = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Starts the thread; the port once it listens, or no value when it could not (the thread has
  // then ended).
  std::optional<std::uint16_t> start();
  // Closes the server and joins its thread; harmless when it has ended or never started.
  void stop();
  // The deciding request's outcome, once there is one.
  std::optional<LoopbackDecision> decision() const;

 private:
  class Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace tarnwick::signin
