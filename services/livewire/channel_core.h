// The machinery both channel managers share: one channel thread with its own event loop that
// connects, sends the queued frames, keeps the heartbeat, reconnects with back-off and hands every
// status and event to the GUI thread through schedule_once. A manager supplies a ChannelPolicy for
// what differs between the presence and the table channel.
//
// Control: start() starts the thread, or, while the thread is still winding down after a stop,
// restarts it at once (every wait of the channel ends on a stop or restart). stop() asks for a
// stop for good and the close of the socket; it never blocks. The destructor stops and joins.
#pragma once

#include <services/livewire/channel_ending.h>
#include <services/livewire/channel_event.h>
#include <services/livewire/channel_setup.h>
#include <services/livewire/frame_reading.h>
#include <services/livewire/ws_endpoint.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QObject;

namespace livewire {

// The answer of the token check before an attempt.
enum class TokenCheck {
  usable,      // a usable access token is in place
  refused,     // the server refused the refresh token, or none is stored: stop for good
  unavailable  // the check could not be made (no network, a server error): try again later
};

class ChannelPolicy {
 public:
  virtual ~ChannelPolicy() = default;
  virtual ChannelKind kind() const = 0;
  // Both may throw; the attempt then fails.
  virtual std::string build_url() = 0;
  virtual HeaderPairs build_headers() = 0;
  virtual TokenCheck check_token() = 0;
  // A session to connect with is in place (activated now when none was held).
  virtual bool ensure_session() = 0;
  virtual EndingOutcome outcome(const ConnectionEnd& end) const = 0;
  // After a kick: neither the channel nor the API client keeps the session.
  virtual void forget_session() = 0;
  // The status of an attempt that failed for any other reason.
  virtual std::string failure_status() const = 0;
  // A frame queued behind the waiting ones each time a connection opens (none: empty).
  virtual std::string frame_after_connect() const = 0;
};

struct ChannelTiming {
  double ping_interval = 30.0;
  double reconnect_base_delay = 1.0;
  double reconnect_max_delay = 30.0;
};

// Each may be empty; they are read again at every delivery, on the GUI thread.
struct ChannelCallbacks {
  std::function<void(std::string type, Json data)> on_event;
  std::function<void(const std::string& status)> on_status;
  std::function<void(const std::string& reason, int code)> on_kicked;
};

// A manager's typed event callback as the core's; empty stays empty.
template <class Event>
std::function<void(std::string, Json)> typed_events(std::function<void(const Event&)> callback) {
  if (!callback) return nullptr;
  return [cb = std::move(callback)](std::string type, Json data) {
    cb(Event{std::move(type), std::move(data)});
  };
}

class ChannelCore {
 public:
  // `name` names the thread and the log lines ("PresenceWS", "GameTableWS").
  ChannelCore(std::string name, ChannelPolicy& policy, ChannelTiming timing, ChannelSetup setup,
              ChannelCallbacks callbacks);
  ~ChannelCore();
  ChannelCore(const ChannelCore&) = delete;
  ChannelCore& operator=(const ChannelCore&) = delete;

  void start();
  void stop();
  // Encodes on the caller's thread (throws as encode_frame does) and queues the frame for the
  // channel thread; dropped with a debug line when no channel thread runs.
  void send_json(const Json& payload);
  bool is_connected() const { return connected_.load(); }
  bool is_thread_alive() const;
  // The channel has given up (or was disconnected) and will not connect again until a start.
  bool has_stopped_for_good() const;

  void set_on_event(std::function<void(std::string, Json)> on_event);
  void set_on_status(std::function<void(const std::string&)> on_status);
  void set_on_kicked(std::function<void(const std::string&, int)> on_kicked);

  const std::string& name() const { return name_; }
  const ChannelTiming& timing() const { return timing_; }

 private:
  class Thread;
  class Worker;
  struct CallbackSlot;
  enum class ThreadState { none, running, ended };

  // Posts `task` to the worker; called with control_ held while the thread runs.
  void post_locked(std::function<void(Worker&)> task);

  // Channel thread.
  void emit_status(const std::string& status);
  // False when max_pending_events deliveries already wait for the GUI thread; nothing is queued.
  bool emit_event(std::string type, Json data);
  void emit_kicked(const std::string& reason, int code);

  const std::string name_;
  ChannelPolicy& policy_;
  const ChannelTiming timing_;
  const ChannelSetup setup_;
  const std::shared_ptr<ChannelClock> clock_;
  const std::shared_ptr<CallbackSlot> callbacks_;
  std::atomic<bool> connected_{false};

  mutable std::mutex control_;  // everything below
  bool stop_requested_ = false;
  bool hard_stop_ = false;
  bool restart_pending_ = false;
  std::uint64_t generation_ = 0;  // of the current run; frames of an earlier run are dropped
  ThreadState state_ = ThreadState::none;
  std::unique_ptr<Thread> thread_;
  std::unique_ptr<QObject> mailbox_;  // lives on the channel thread; receives the posted tasks
};

}  // namespace livewire
