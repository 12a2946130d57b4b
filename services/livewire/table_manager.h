// The channel of the one online table the user has joined (`table_ws`): built and started when
// the user enters a table, disconnected when the user leaves. Its thread connects, asks for the
// table's state after every connection, keeps the heartbeat with its pong watchdog, and delivers
// the table's events and statuses to the GUI thread; the table commands go out through it.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/livewire/channel_event.h>
#include <services/livewire/channel_setup.h>
#include <services/livewire/close_codes.h>
#include <services/livewire/ws_endpoint.h>

#include <rulewright/rules/card.h>

#include <functional>
#include <memory>
#include <string>

namespace livewire {

class ChannelCore;

// The settings of a table manager.
struct TableOptions {
  // "{table_id}" is filled in; a finished path passes unchanged.
  std::string ws_path_tpl = "/ws/gametable/{table_id}/";
  double ping_interval = 30.0;
  double reconnect_base_delay = 1.0;
  double reconnect_max_delay = 30.0;
  // Called on the GUI thread; each may be empty.
  std::function<void(const GameTableEvent&)> on_event;
  std::function<void(const std::string& status)> on_status;
};

class GameTableWebSocketManager {
 public:
  static constexpr int CODE_UNAUTH = CLOSE_UNAUTH;
  static constexpr int CODE_FORBIDDEN = CLOSE_FORBIDDEN;

  using EventCallback = std::function<void(const GameTableEvent&)>;
  using StatusCallback = std::function<void(const std::string& status)>;

  using Options = TableOptions;

  // Throws std::invalid_argument for a table id that is not a number or a plain token of
  // letters, digits, "-" and "_". Starts nothing. `api_client` must outlive the manager.
  GameTableWebSocketManager(backendlink::Backendlink& api_client, std::string table_id,
                            Options options = {}, ChannelSetup setup = {});
  // Disconnects and joins the channel thread.
  ~GameTableWebSocketManager();
  GameTableWebSocketManager(const GameTableWebSocketManager&) = delete;
  GameTableWebSocketManager& operator=(const GameTableWebSocketManager&) = delete;

  // As the presence manager's start.
  void start();
  // Stops the channel for good and closes its socket; returns at once.
  void disconnect();
  // Sends stop_game, then disconnects: the frame goes out ahead of the close.
  void stop();
  void send_json(const Json& payload);
  bool is_connected() const;
  bool is_thread_alive() const;
  // After a refusal that ends the channel (a forbidden table, a refused token), or a disconnect;
  // already true when that refusal's status arrives.
  bool has_stopped_for_good() const;

  // The table commands; each queues one frame and returns at once.
  void get_table_state();
  void start_game();
  void call_card(const std::string& suit, int seat_no);
  void call_card(const std::string& suit, bool seat_no) = delete;  // a seat is a number
  void anti_call(const std::string& anti_called_trump);
  void play_cards(const rulewright::Cards& cards_played);
  void put_down_bottom(bool is_baguo, const rulewright::Cards& bottom_cards,
                       const Json& calling_card_counts);
  void stop_game();

  const std::string& table_id() const { return table_id_; }
  const std::string& ws_path_tpl() const { return ws_path_tpl_; }
  double ping_interval() const { return ping_interval_; }
  void set_on_event(EventCallback on_event);
  void set_on_status(StatusCallback on_status);

  std::string build_ws_url() const;
  HeaderPairs build_ws_headers() const;

 private:
  class Policy;

  backendlink::Backendlink& api_client_;
  const std::string table_id_;
  const std::string ws_path_tpl_;
  const double ping_interval_;
  std::unique_ptr<Policy> policy_;
  std::unique_ptr<ChannelCore> core_;  // after policy_: it ends the thread that uses the policy
};

}  // namespace livewire
