// The one owner of the user's online table: it enters a table (created as its host or joined as
// a guest), makes the table's channel and drops it on leaving, hands both channels' events to the
// table's core in arrival order, and holds them back while the screen switches or a display step
// pauses. Every server call runs on a worker of the service host and answers on the GUI thread.
// GUI thread only.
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

namespace backendlink {
class Backendlink;
}  // namespace backendlink

namespace tarnwick::online {

class OnlineTable;

// What the table needs of the program around it; each may be empty unless marked.
struct OnlineTableHooks {
  // The API client (required); null while the services are stopped.
  std::function<backendlink::Backendlink*()> api;
  // Runs `then` once the program may enter a table (a running single-player game saved first).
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
  // After every change of the seat the user holds (entered, left, dissolved).
  std::function<void(const OnlineTableState& state)> seat_changed;
};

class OnlineTable {
 public:
  static constexpr double TABLE_PING_INTERVAL = 70.0;

  // `channel_slot` is where the joined table's channel lives (the program's `table_ws`); this
  // table alone fills and empties it. Both must outlive the table.
  OnlineTable(OnlineTableHooks hooks, const OnlineTexts& texts,
              std::unique_ptr<livewire::GameTableWebSocketManager>& channel_slot);
  // Drops the channel; a server call still running answers nobody.
  ~OnlineTable();
  OnlineTable(const OnlineTable&) = delete;
  OnlineTable& operator=(const OnlineTable&) = delete;

  // Enters a table: as its host (a new table with the friends, user id to nickname) or as a
  // guest at `table_id`. The table held is left first.
  void enter(std::optional<std::string> table_id, bool is_host,
             nlohmann::json together_list = nlohmann::json::object());
  // The leave button: tells the server, drops the channel, returns to the single-player screen.
  void leave();
  // The server has seated the user at `table_id` in `seat_no` (0 to 3): the table's channel is
  // made and started and the screen switched; events wait until it shows.
  void entered(const std::string& table_id, int seat_no, bool is_host);
  // The user asked to join `table_id` (the friends panel); only its answer enters it.
  void asked_to_join(const std::string& table_id) { core_.asked_to_join(table_id); }

  // The channels' callbacks.
  void on_presence_event(const livewire::PresenceEvent& event);
  void on_table_event(const livewire::GameTableEvent& event);

  // The user's decisions, as the table's buttons give them.
  bool confirm_burial(const rulewright::Cards& buried) { return core_.confirm_burial(buried); }
  bool confirm_play(const rulewright::Cards& cards) { return core_.confirm_play(cards); }
  // A calling button (0 to 5 in the order ♠ ♥ ♣ ♦ BJ RJ): a call, or an anti-call.
  bool call_trump(int suit_ind);

  // Stops the display steps for `seconds`: events that arrive meanwhile wait.
  void pause(double seconds);

  const OnlineTableState& state() const { return core_.state(); }
  const OnlineEventDispatcher& dispatcher() const { return dispatcher_; }
  livewire::GameTableWebSocketManager* channel() const { return channel_slot_.get(); }
  // Changes with every table entered or left: a step of another table's time is dropped.
  std::uint64_t epoch() const { return epoch_; }

 private:
  class Router;
  class ChannelSlotCommands;

  void hold();
  void release();
  void enter_now(std::optional<std::string> table_id, bool is_host, nlohmann::json together_list);
  void drop_channel();
  void leave_dissolved(const std::string& message);
  // Runs `step` now, or after the pause in progress.
  void step(std::function<void()> step);
  void run_steps();

  OnlineTableHooks hooks_;
  const OnlineTexts& texts_;
  std::unique_ptr<livewire::GameTableWebSocketManager>& channel_slot_;
  std::unique_ptr<OnlineTableSink> screen_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<ChannelSlotCommands> commands_;
  OnlineTableCore core_;
  OnlineEventDispatcher dispatcher_;
  int holds_ = 0;
  std::uint64_t epoch_ = 0;
  // Display steps waiting for a pause to end; the pause's end is a clock step of its epoch.
  std::deque<std::function<void()>> steps_;
  bool pausing_ = false;
  std::uint64_t pause_id_ = 0;
  // Shared with the answers of server calls and clock steps, which check it before they act.
  std::shared_ptr<bool> alive_;
};

}  // namespace tarnwick::online
