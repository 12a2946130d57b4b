/*
 * Forwards the manager's public calls to a ChannelCore and gives that core a Policy, which
 * supplies the address, the headers, the token check and the device session for each connection.
 * Options and setup are split up in the constructor: the policy takes the path and the time
 * source, the core the timing and the callbacks. The session id is the state that the caller's
 * thread and the channel thread share, so it lives in the policy behind a mutex.
 */
#include <services/livewire/channel_core.h>
#include <services/livewire/channel_session.h>
#include <services/livewire/presence_manager.h>
#include <services/livewire/unix_time.h>

#include <mutex>

namespace livewire {

class PresenceWebSocketManager::Policy final : public ChannelPolicy {
 public:
  // Both strings are held by reference, so they must be the manager's own members and not the
  // constructor's arguments, which are gone after construction.
  Policy(backendlink::Backendlink& api, const std::string& device_id, const std::string& ws_path,
         std::function<std::int64_t()> unix_seconds)
      : api_(api),
        device_id_(device_id),
        ws_path_(ws_path),
        unix_seconds_(std::move(unix_seconds)) {}

  // Returns a copy, so the caller's value stays whole when another thread replaces the id right
  // after the lock is released.
  std::optional<std::string> session_id() const {
    std::lock_guard lock(mutex_);
    return session_id_;
  }
  void set_session_id(std::optional<std::string> id) {
    std::lock_guard lock(mutex_);
    session_id_ = std::move(id);
  }

  ChannelKind kind() const override { return ChannelKind::presence; }
  // The time and the session id are read anew on every call, so a reconnect carries the current
  // ones.
  std::string build_url() override {
    return presence_url(api_.base_url(), ws_path_, session_id(), device_id_, api_.language(),
                        unix_seconds_());
  }
  HeaderPairs build_headers() override {
    return ws_headers(api_.token_manager().access_token(), api_.language());
  }
  TokenCheck check_token() override { return check_channel_token(api_.token_manager()); }
  // An absent id and an empty one both count as none and lead to an activation. The lock is not
  // held while activating, and a failed activation leaves the held id as it was.
  bool ensure_session() override {
    if (const auto held = session_id(); held && !held->empty()) return true;
    const auto activated = activate_channel_session(api_, device_id_);
    if (!activated) return false;
    // The id is kept twice, here for the channel address and in the API client; forget_session
    // clears both, so the two must change together.
    set_session_id(activated);
    api_.set_session_id(activated);
    return true;
  }
  EndingOutcome outcome(const ConnectionEnd& end) const override { return presence_outcome(end); }
  void forget_session() override {
    set_session_id(std::nullopt);
    api_.set_session_id(std::nullopt);
  }
  std::string failure_status() const override { return "error: exception in connection"; }
  std::string frame_after_connect() const override { return {}; }

 private:
  backendlink::Backendlink& api_;
  const std::string& device_id_;
  const std::string& ws_path_;
  const std::function<std::int64_t()> unix_seconds_;
  mutable std::mutex mutex_;  // session_id_: written by the session start, sign-out and the thread
  std::optional<std::string> session_id_;
};

PresenceWebSocketManager::PresenceWebSocketManager(backendlink::Backendlink& api_client,
                                                   std::string device_id, Options options,
                                                   ChannelSetup setup)
    : api_client_(api_client),
      device_id_(std::move(device_id)),
      ws_path_(std::move(options.ws_path)),
      ping_interval_(options.ping_interval) {
  // The time source is copied out of `setup` before the core takes `setup` over below; without one
  // the system clock serves.
  policy_ = std::make_unique<Policy>(api_client_, device_id_, ws_path_,
                                     setup.unix_seconds ? setup.unix_seconds : system_unix_seconds);
  ChannelCallbacks callbacks;
  callbacks.on_event = typed_events(std::move(options.on_event));
  callbacks.on_status = std::move(options.on_status);
  callbacks.on_kicked = std::move(options.on_kicked);
  core_ = std::make_unique<ChannelCore>(
      "PresenceWS", *policy_,
      ChannelTiming{options.ping_interval, options.reconnect_base_delay,
                    options.reconnect_max_delay},
      std::move(setup), std::move(callbacks));
}

// Defined here because the header only declares Policy and ChannelCore, and unique_ptr needs the
// full types to delete them.
PresenceWebSocketManager::~PresenceWebSocketManager() = default;

void PresenceWebSocketManager::start() { core_->start(); }
void PresenceWebSocketManager::stop() { core_->stop(); }
void PresenceWebSocketManager::send_json(const Json& payload) { core_->send_json(payload); }
bool PresenceWebSocketManager::is_connected() const { return core_->is_connected(); }
bool PresenceWebSocketManager::is_thread_alive() const { return core_->is_thread_alive(); }

std::optional<std::string> PresenceWebSocketManager::session_id() const {
  return policy_->session_id();
}

// Sets the policy's copy alone; the API client's id is left to the caller.
void PresenceWebSocketManager::set_session_id(std::optional<std::string> session_id) {
  policy_->set_session_id(std::move(session_id));
}

void PresenceWebSocketManager::set_on_event(EventCallback on_event) {
  core_->set_on_event(typed_events(std::move(on_event)));
}

void PresenceWebSocketManager::set_on_status(StatusCallback on_status) {
  core_->set_on_status(std::move(on_status));
}

void PresenceWebSocketManager::set_on_kicked(KickCallback on_kicked) {
  core_->set_on_kicked(std::move(on_kicked));
}

std::string PresenceWebSocketManager::build_ws_url() const { return policy_->build_url(); }

HeaderPairs PresenceWebSocketManager::build_ws_headers() const { return policy_->build_headers(); }

}  // namespace livewire
