// The signed-in user's presence channel: one per process (`ws_mgr`), built at start-up, started by
// the session start and on resume, stopped on pause, sign-out and stop. Its thread activates a
// device session when it holds none, connects, and delivers every event and status, and the kick
// of this login by a newer one, to the GUI thread.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/livewire/channel_event.h>
#include <services/livewire/channel_setup.h>
#include <services/livewire/close_codes.h>
#include <services/livewire/ws_endpoint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace livewire {

class ChannelCore;

// The settings of a presence manager.
struct PresenceOptions {
  std::string ws_path = "/ws/presence/";
  double ping_interval = 30.0;
  double reconnect_base_delay = 1.0;
  double reconnect_max_delay = 30.0;
  // Called on the GUI thread; each may be empty.
  std::function<void(const PresenceEvent&)> on_event;
  std::function<void(const std::string& status)> on_status;
  std::function<void(const std::string& reason, int code)> on_kicked;
};

class PresenceWebSocketManager {
 public:
  static constexpr int CODE_KICKED = CLOSE_KICKED;
  static constexpr int CODE_UNAUTH = CLOSE_UNAUTH;
  static constexpr int CODE_FORBIDDEN = CLOSE_FORBIDDEN;

  using EventCallback = std::function<void(const PresenceEvent&)>;
  using StatusCallback = std::function<void(const std::string& status)>;
  using KickCallback = std::function<void(const std::string& reason, int code)>;

  using Options = PresenceOptions;

  // Starts nothing and sends nothing. `api_client` must outlive the manager.
  PresenceWebSocketManager(backendlink::Backendlink& api_client, std::string device_id,
                           Options options = {}, ChannelSetup setup = {});
  // Stops the channel and joins its thread (at most the closing time limit, or a request of the
  // API client in flight).
  ~PresenceWebSocketManager();
  PresenceWebSocketManager(const PresenceWebSocketManager&) = delete;
  PresenceWebSocketManager& operator=(const PresenceWebSocketManager&) = delete;

  // Starts the channel thread; while a stopped one is still winding down, restarts it at once.
  // Nothing changes while it runs. Never blocks.
  void start();
  // Stops the channel for good and closes its socket; returns at once.
  void stop();
  // Queues one frame (a JSON object) for the channel thread; dropped with a debug line when no
  // channel thread runs. Throws std::invalid_argument for a value that is not an object.
  void send_json(const Json& payload);
  bool is_connected() const;
  bool is_thread_alive() const;

  // The device session the channel connects with: the session start sets it before start(),
  // the sign-out clears it after stop(); empty makes the channel activate one itself.
  std::optional<std::string> session_id() const;
  void set_session_id(std::optional<std::string> session_id);

  const std::string& device_id() const { return device_id_; }
  const std::string& ws_path() const { return ws_path_; }
  double ping_interval() const { return ping_interval_; }
  // Replaced callbacks take effect from the next delivery.
  void set_on_event(EventCallback on_event);
  void set_on_status(StatusCallback on_status);
  void set_on_kicked(KickCallback on_kicked);

  // The address and handshake headers of an attempt made now (throws for an empty path).
  std::string build_ws_url() const;
  HeaderPairs build_ws_headers() const;

 private:
  class Policy;

  backendlink::Backendlink& api_client_;
  const std::string device_id_;
  const std::string ws_path_;
  const double ping_interval_;
  std::unique_ptr<Policy> policy_;
  std::unique_ptr<ChannelCore> core_;  // after policy_: it ends the thread that uses the policy
};

}  // namespace livewire
