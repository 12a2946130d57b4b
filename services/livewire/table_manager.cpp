/*
 * Joins one table's id to a ChannelCore: the manager turns each command into a frame and queues it
 * on the core, while its Policy answers the core's questions about address, headers, token and
 * endings. Unlike the presence channel, this one needs no device session, but it has a first frame
 * to send after connecting. The table id is checked once, at construction, and stays fixed, so the
 * channel thread can read it without a lock.
 */
#include <services/backendlink/path_id.h>
#include <services/livewire/channel_core.h>
#include <services/livewire/channel_session.h>
#include <services/livewire/frame_text.h>
#include <services/livewire/table_commands.h>
#include <services/livewire/table_manager.h>
#include <services/livewire/unix_time.h>

#include <stdexcept>

namespace livewire {

class GameTableWebSocketManager::Policy final : public ChannelPolicy {
 public:
  // The id and the path template are references to the manager's members, which are declared
  // before the policy and so outlive it.
  Policy(backendlink::Backendlink& api, const std::string& table_id, const std::string& ws_path_tpl,
         std::function<std::int64_t()> unix_seconds)
      : api_(api),
        table_id_(table_id),
        ws_path_tpl_(ws_path_tpl),
        unix_seconds_(std::move(unix_seconds)) {}

  ChannelKind kind() const override { return ChannelKind::table; }
  std::string build_url() override {
    return table_url(api_.base_url(), ws_path_tpl_, table_id_, api_.language(), unix_seconds_());
  }
  HeaderPairs build_headers() override {
    return ws_headers(api_.token_manager().access_token(), api_.language());
  }
  TokenCheck check_token() override { return check_channel_token(api_.token_manager()); }
  // A table connection uses no device session, so there is nothing to activate here and nothing to
  // drop in forget_session.
  bool ensure_session() override { return true; }
  EndingOutcome outcome(const ConnectionEnd& end) const override { return table_outcome(end); }
  void forget_session() override {}
  std::string failure_status() const override { return "error"; }
  // Already encoded, because the policy hands over text, whereas send_json takes a Json value.
  std::string frame_after_connect() const override { return encode_frame(get_table_state_frame()); }

 private:
  backendlink::Backendlink& api_;
  const std::string& table_id_;
  const std::string& ws_path_tpl_;
  const std::function<std::int64_t()> unix_seconds_;
};

namespace {

// Runs in the constructor's initialiser list, so a bad id throws before a policy or a core exists.
// The id comes back unchanged: "42" stays "42".
std::string checked_table_id(std::string table_id) {
  if (!backendlink::PathId(table_id).segment())
    throw std::invalid_argument("GameTableWS table_id is not a valid table id: " + table_id);
  return table_id;
}

}  // namespace

GameTableWebSocketManager::GameTableWebSocketManager(backendlink::Backendlink& api_client,
                                                     std::string table_id, Options options,
                                                     ChannelSetup setup)
    : api_client_(api_client),
      table_id_(checked_table_id(std::move(table_id))),
      ws_path_tpl_(std::move(options.ws_path_tpl)),
      ping_interval_(options.ping_interval) {
  // Must come before the core, which is given a reference to the policy, and before `setup` is
  // moved from. The members are passed because the arguments behind them have already been moved
  // from.
  policy_ = std::make_unique<Policy>(api_client_, table_id_, ws_path_tpl_,
                                     setup.unix_seconds ? setup.unix_seconds : system_unix_seconds);
  // on_kicked stays unset: TableOptions offers no such callback.
  ChannelCallbacks callbacks;
  callbacks.on_event = typed_events(std::move(options.on_event));
  callbacks.on_status = std::move(options.on_status);
  core_ = std::make_unique<ChannelCore>(
      "GameTableWS", *policy_,
      ChannelTiming{options.ping_interval, options.reconnect_base_delay,
                    options.reconnect_max_delay},
      std::move(setup), std::move(callbacks));
}

// Needs the full Policy and ChannelCore types, which only this source file has.
GameTableWebSocketManager::~GameTableWebSocketManager() = default;

void GameTableWebSocketManager::start() { core_->start(); }
void GameTableWebSocketManager::disconnect() { core_->stop(); }

// The order matters: once the core is stopped, a queued frame may find no channel thread to send
// it. Neither call waits for the frame to leave.
void GameTableWebSocketManager::stop() {
  stop_game();
  disconnect();
}

void GameTableWebSocketManager::send_json(const Json& payload) { core_->send_json(payload); }
bool GameTableWebSocketManager::is_connected() const { return core_->is_connected(); }
bool GameTableWebSocketManager::is_thread_alive() const { return core_->is_thread_alive(); }

bool GameTableWebSocketManager::has_stopped_for_good() const {
  return core_->has_stopped_for_good();
}

void GameTableWebSocketManager::get_table_state() { send_json(get_table_state_frame()); }
void GameTableWebSocketManager::start_game() { send_json(start_game_frame()); }
void GameTableWebSocketManager::stop_game() { send_json(stop_game_frame()); }

void GameTableWebSocketManager::call_card(const std::string& suit, int seat_no) {
  send_json(call_card_frame(suit, seat_no));
}

void GameTableWebSocketManager::anti_call(const std::string& anti_called_trump) {
  send_json(anti_call_frame(anti_called_trump));
}

void GameTableWebSocketManager::play_cards(const rulewright::Cards& cards_played) {
  send_json(play_cards_frame(cards_played));
}

// The frame is built first, so counts that are not an object throw to the caller and nothing is
// queued.
void GameTableWebSocketManager::put_down_bottom(bool is_baguo,
                                                const rulewright::Cards& bottom_cards,
                                                const Json& calling_card_counts) {
  send_json(put_down_bottom_frame(is_baguo, bottom_cards, calling_card_counts));
}

// Wrapped by typed_events just as in the constructor, so the core gets the same kind of callback
// from both.
void GameTableWebSocketManager::set_on_event(EventCallback on_event) {
  core_->set_on_event(typed_events(std::move(on_event)));
}

void GameTableWebSocketManager::set_on_status(StatusCallback on_status) {
  core_->set_on_status(std::move(on_status));
}

// Can be const although build_url is not, since a const unique_ptr still gives access to a
// non-const policy. It reads the time, so two calls can give different addresses.
std::string GameTableWebSocketManager::build_ws_url() const { return policy_->build_url(); }

HeaderPairs GameTableWebSocketManager::build_ws_headers() const { return policy_->build_headers(); }

}  // namespace livewire
