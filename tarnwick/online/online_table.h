// The one owner of the user's online table: it enters a table (created as its host or joined as
// a guest), owns the table's channel and drops it on leaving, hands both channels' events to the
// table's core in arrival order, and holds them back while the screen switches or a display step
// pauses. Every event and step waiting for the table carries the table's epoch: nothing of one
// table reaches the next. Every server call runs on a worker of the service host and answers on
// the GUI thread. GUI thread only.
#pragma once

#include <tarnwick/online/event_dispatch.h>
#include <tarnwick/online/online_table_core.h>
#include <tarnwick/online/online_table_sink.h>

#include <services/livewire/table_manager.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace backendlink {
class Backendlink;
}  // namespace backendlink

namespace tarnwick::online {

class OnlineTable;

// What the table needs of the program around it; each may be empty unless marked.
struct OnlineTableHooks {
  using Answer = std::function<void(nlohmann::json answer)>;

  // The API client; null while the services are stopped.
  std::function<backendlink::Backendlink*()> api;
  // The server's table calls, each answering on the GUI thread; empty: through `api` on a worker.
  std::function<void(const nlohmann::json& together_list, Answer answer)> create_table;
  std::function<void(const std::string& table_id, Answer answer)> join_table;
  std::function<void(const std::string& table_id)> leave_table;
  std::function<void(const std::string& table_id, const std::string& nickname, Answer answer)>
      request_join;
  // The channel of `table_id`, not started; empty: a manager on `api` (none without the services).
  std::function<std::unique_ptr<livewire::GameTableWebSocketManager>(
      const std::string& table_id, livewire::TableOptions options)>
      make_channel;
  // Runs `then` once the program may enter a table (a running single-player game stopped first).
  std::function<void(std::function<void()> then)> before_enter;
  // Switches to the multiplayer screen (true) or back; `done` runs once the screen shows.
  std::function<void(bool to_multi, std::function<void()> done)> switch_screen;
  // The table's drawing, made once the multiplayer screen shows for the first time (required).
  std::function<std::unique_ptr<OnlineTableSink>(OnlineTable& table)> make_screen_sink;
  // The notice popup; the table's message line (for a table the screen no longer shows).
  std::function<void(const std::string& title, const std::string& message)> warn;
  std::function<void(const std::string& text)> show_message;
  std::function<void(const TableInvite& invite)> show_invitation;
  std::function<void(const JoinRequest& request)> show_join_request;
  std::function<void(const RoundOutcome& outcome)> show_results;
};

class OnlineTable {
 public:
  static constexpr double TABLE_PING_INTERVAL = 70.0;

  OnlineTable(OnlineTableHooks hooks, const OnlineTexts& texts);
  // Drops the channel (its thread joined); a server call still running answers nobody.
  ~OnlineTable();
  OnlineTable(const OnlineTable&) = delete;
  OnlineTable& operator=(const OnlineTable&) = delete;

  // Enters a table: as its host (a new table with the friends, user id to nickname) or as a
  // guest at `table_id`. The table held is left first; the answer of an entry that a newer entry
  // or a leave has overtaken is ignored (a table it made is left again).
  void enter(std::optional<std::string> table_id, bool is_host,
             nlohmann::json together_list = nlohmann::json::object());
  // The leave button: tells the server, drops the channel, returns to the single-player screen.
  void leave();
  // The server has seated the user at `table_id` in `seat_no` (0 to 3): the table's channel is
  // made and started and the screen switched; events wait until it shows.
  void entered(const std::string& table_id, ServerSeat seat_no, bool is_host);
  // The same for a table staged from scripted events (the screenshots): it has no channel, so
  // nothing goes to a server and no refusal of one ends it.
  void entered_staged(const std::string& table_id, ServerSeat seat_no, bool is_host);
  // The user asks to join `table_id` (the friends panel) as `nickname`: the request goes to the
  // server, and only its answer, or the host's, enters the table.
  void ask_to_join(const std::string& table_id, const std::string& nickname);
  void asked_to_join(const std::string& table_id) { core_.asked_to_join(table_id); }

  // The channels' callbacks.
  void on_presence_event(const livewire::PresenceEvent& event);
  void on_table_event(const livewire::GameTableEvent& event);
  // A status of the table held now: a refusal after which the channel gives up ends the table.
  void on_table_status(const std::string& status);

  // The user's decisions, as the table's buttons give them.
  bool confirm_burial(const rulewright::Cards& buried) { return core_.confirm_burial(buried); }
  bool confirm_play(const rulewright::Cards& cards) { return core_.confirm_play(cards); }
  // A calling button (0 to 5 in the order ♠ ♥ ♣ ♦ BJ RJ): a call, or an anti-call.
  bool call_trump(int suit_ind);
  // The host's start of a round; false, and the user told why, without a channel or table id.
  bool can_start();
  bool start_game();

  // The application's stop: stop_game goes out ahead of the channel's close.
  void stop_channel();
  // Ends the channel and joins its thread: the services it uses may stop after this.
  void close_channel();

  // Stops the display steps for `seconds`: events that arrive meanwhile wait.
  void pause(double seconds);

  const OnlineTableState& state() const { return core_.state(); }
  const OnlineEventDispatcher& dispatcher() const { return dispatcher_; }
  livewire::GameTableWebSocketManager* channel() const { return channel_.get(); }
  // False once the channel has given up on the table.
  bool channel_reachable() const { return !channel_lost_; }
  // Changes with every table entered or left: a step of another table's time is dropped.
  std::uint64_t epoch() const { return epoch_; }
  // Display steps waiting for the pause in progress to end.
  std::size_t steps_waiting() const { return steps_.size(); }

 private:
  class Router;
  class Commands;

  void sit_down(const std::string& table_id, ServerSeat seat_no, bool is_host, bool with_channel);
  void hold();
  void release();
  void enter_now(std::uint64_t entry, std::optional<std::string> table_id, bool is_host,
                 nlohmann::json together_list);
  void answered(std::uint64_t entry, const std::optional<std::string>& table_id, bool is_host,
                const nlohmann::json& answer);
  // Everything of the table held is forgotten: the channel, the waiting events and steps, the
  // pause, the seat; the holds they took are given back only after that, so nothing waiting
  // runs against the next table.
  void forget_table(bool tell_server);
  void switch_back(std::optional<std::string> message);
  void leave_dissolved(const std::string& message);
  void table_lost();
  void tell(const char* chinese, const char* english);
  void create_on_server(const nlohmann::json& together_list, OnlineTableHooks::Answer answer);
  void join_on_server(const std::string& table_id, OnlineTableHooks::Answer answer);
  void leave_on_server(const std::string& table_id);
  void join_requested(const std::string& table_id, const nlohmann::json& answer);
  // Runs `step` now, or after the pause in progress.
  void step(std::function<void()> step);
  void run_steps();

  OnlineTableHooks hooks_;
  const OnlineTexts& texts_;
  std::unique_ptr<livewire::GameTableWebSocketManager> channel_;
  // The channel has given up: its commands no longer reach the server.
  bool channel_lost_ = false;
  std::unique_ptr<OnlineTableSink> screen_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<Commands> commands_;
  OnlineTableCore core_;
  OnlineEventDispatcher dispatcher_;
  int holds_ = 0;
  std::uint64_t epoch_ = 0;
  // The entry under way; an answer for an earlier one is too late.
  std::uint64_t entry_ = 0;
  // Display steps waiting for a pause to end, each with its table's epoch; the pause's end is a
  // clock step of its own.
  std::deque<std::pair<std::uint64_t, std::function<void()>>> steps_;
  bool pausing_ = false;
  std::uint64_t pause_id_ = 0;
  // Shared with the answers of server calls and clock steps, which check it before they act.
  std::shared_ptr<bool> alive_;
};

}  // namespace tarnwick::online
