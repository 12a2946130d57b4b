// A loopback websocket server for the control-frame target: it accepts a channel's connection,
// answers the opening handshake, waits for the client's first frame (so the client has read the
// handshake), then sends the bytes set for that connection and ends its side; it keeps what the
// client sent until the client closes. One connection at a time, on one thread that stops with
// the server.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace livewire::fuzzing {

class WsAnsweringServer {
 public:
  WsAnsweringServer();
  ~WsAnsweringServer();
  WsAnsweringServer(const WsAnsweringServer&) = delete;
  WsAnsweringServer& operator=(const WsAnsweringServer&) = delete;

  // ws://127.0.0.1:<port>/ws/
  std::string url() const;
  // What the next connection is sent after the client's first frame.
  void serve_next(std::string bytes);
  // The bytes the client sent after its first frame, once that connection has ended; none when
  // it did not end within `limit`.
  std::optional<std::string> wait_done(std::chrono::milliseconds limit);

 private:
  void run();
  void serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string next_;
  std::optional<std::string> received_;
  std::thread thread_;
};

}  // namespace livewire::fuzzing
