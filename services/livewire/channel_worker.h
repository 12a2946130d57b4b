// The channel thread's side of a channel: the reconnect loop as a state machine on the thread's
// event loop (pass, connection, back-off wait), the socket of the current connection, the send
// queue and the heartbeat. Every member runs on the channel thread.
#pragma once

#include <services/livewire/channel_clock.h>
#include <services/livewire/channel_core.h>

#include <QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QWebSocket;

namespace livewire {

class ChannelCore::Worker : public QObject {
 public:
  explicit Worker(ChannelCore& core);
  ~Worker() override;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // A new run: a new, empty queue and the back-off from its start; then the first pass.
  void begin_run();
  // The control flags changed: a restart or a stop was asked.
  void on_wake();
  void enqueue(std::uint64_t generation, std::string frame);

 private:
  // A stop or a restart was asked: the current run is over.
  bool stopping() const;
  void set_hard_stop();

  void pass();
  void wait_then_pass();
  void open_connection();
  void on_connected();
  void on_text(const std::string& text);
  void on_binary(const std::string& bytes);
  void on_reading(FrameReading reading);
  void on_socket_error(QWebSocket* ws);
  void on_disconnected(QWebSocket* ws);
  // Ends the current connection as `end` says, then decides what follows.
  void finish_connection(const ConnectionEnd& end);
  void finish_attempt(const ConnectionEnd& end, bool report_failure = true);
  // Starts the close of the current socket by this client; it finishes on its own.
  void close_socket();
  void release_closing(QWebSocket* ws);
  void drain();
  void start_heartbeat();
  void on_heartbeat();
  void end_run();
  // A pong, or the time of the opening: the watchdog counts from the later of the two.
  void note_pong();
  // The connection that just ended stayed up long enough to count as healthy.
  bool lasted();
  void maybe_quit();

  ChannelCore& core_;
  const ChannelKind kind_;
  std::deque<std::string> queue_;
  std::uint64_t generation_ = 0;
  double delay_ = 0.0;
  bool ending_ = false;

  QWebSocket* ws_ = nullptr;    // the current connection; a child of this object
  bool opened_ = false;         // its handshake succeeded
  bool server_closed_ = false;  // the server sent a close frame
  std::string last_error_;
  std::optional<double> last_pong_;  // when the heartbeat was last answered
  std::optional<double> opened_at_;  // when the current connection's handshake succeeded

  std::unique_ptr<ChannelTimer> back_off_;
  std::unique_ptr<ChannelTimer> heartbeat_;
  std::unique_ptr<ChannelTimer> opening_;
  // Sockets this client is closing, each with its deadline.
  std::map<QWebSocket*, std::unique_ptr<ChannelTimer>> closing_;
};

}  // namespace livewire
