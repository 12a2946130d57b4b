// Fixtures of the round's tests: a table view that records every call, a user's seat that plays
// by the computer player's rules (and can be told to hold its turn or its burial), and a pump that
// drives the virtual clock while the round's thread runs.
#pragma once

#include <tarnwick/game/round_seats.h>
#include <tarnwick/game/round_thread.h>
#include <tarnwick/game/round_view.h>
#include <tarnwick/shell/app_state.h>

#include <testsupport/clock/virtual_clock.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tarnwick::game::testing {

// One call of the view, in the order made: its name, its delay (display calls; -1 for the
// others) and its arguments as text.
struct ViewCall {
  std::string name;
  double delay = -1;
  std::string args;
};

class RecordingView : public RoundView {
 public:
  // The round end's records update counts the round in `app`'s records.
  explicit RecordingView(shell::AppState& app) : app_(app) {}

  std::vector<ViewCall> calls() const;
  std::vector<std::string> names() const;
  std::vector<std::string> messages() const;
  std::size_t count(const std::string& name) const;
  bool disabled(TableButton button) const;  // the last state written; false when never written
  std::string host_label(int seat) const;
  rulewright::Cards last_hand() const;
  std::optional<RecordsUpdate> records_update() const;
  void clear();

  // No records popup stays open here: after_records_popup runs its callable at once.
#include <tarnwick/game/round_view_overrides.h>

  std::atomic<bool> sounds_loaded{true};

 private:
  void add(std::string name, double delay, std::string args = {});

  shell::AppState& app_;
  mutable std::mutex mutex_;
  std::vector<ViewCall> calls_;
  std::array<std::optional<bool>, 10> buttons_{};
  std::array<std::string, 4> host_labels_;
  rulewright::Cards last_hand_;
  std::optional<RecordsUpdate> records_update_;
};

// The user's seat, played by the computer player's rules. The burial buries what a computer host
// would (never both called cards); `hold_turns` and `hold_burial` make the seat wait (on the
// round's pacer) until the round stops, for the tests of a stop while the user is awaited.
class AutoHumanSeat : public HumanSeat {
 public:
  AutoHumanSeat(int player_id, rulewright::TrumpSuit trump_suit, rulewright::TrumpRank trump_rank,
                shell::AppState& app);

  rulewright::PlayerRecord& record() override { return record_; }
  rulewright::Cards play(const rulewright::Trick& trick, RoundPacer& pacer) override;
  void begin_burial() override;
  bool ready_to_assign_bottom() override;
  rulewright::Cards buried_cards() override;
  void end_burial() override;
  std::size_t selected_count() override;
  void clear_selected_cards() override;
  std::string take_burial_refusal() override;
  std::string take_flush_notice() override { return {}; }
  // A refusal as the table's burial handler leaves it.
  void refuse_burial(std::string text);
  bool ready_to_show_trick_history() override { return history_requested; }
  void clear_ready_to_show_trick_history() override { history_requested = false; }

  std::atomic<bool> hold_turns{false};
  std::atomic<bool> hold_burial{false};
  std::atomic<bool> history_requested{false};
  std::atomic<int> turns{0};
  // What the burial selects instead of the computer's choice (cards the tests name).
  std::optional<rulewright::Cards> scripted_burial;

 private:
  rulewright::PlayerRecord record_;
  shell::AppState& app_;
  std::mutex mutex_;
  rulewright::Cards selected_;
  bool burial_ready_ = false;
  std::string burial_refusal_;
  int burial_looks_ = 0;
};

// A factory of AutoHumanSeat that keeps the newest seat for the test. The round's thread makes
// the seats while the test thread reads the newest, hence the lock.
struct AutoSeats {
  explicit AutoSeats(shell::AppState& app_) : app(app_) {}
  shell::AppState& app;
  bool hold_turns = false;   // set before the round starts
  bool hold_burial = false;  // set before the round starts
  HumanSeatFactory factory();
  // Null before the round made a seat.
  std::shared_ptr<AutoHumanSeat> newest() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<AutoHumanSeat> newest_;
};

// A round at the head of its third trick, two tricks of single leads played: seat 1 hosts in
// hearts with seat 3.
shell::RoundState round_at_third_trick();

// Drives the virtual clock while a round runs: whenever the round's thread is parked in one of
// its pacer's sleeps, the clock moves on to that sleep's end (running every GUI call due before).
// Qt's events are handled meanwhile when an application exists.
class RoundPump {
 public:
  RoundPump(testsupport::VirtualClock& clock, RoundThread& control)
      : clock_(clock), control_(control) {}
  // Until `done` holds or the clock has moved `max_seconds`; false when it never held.
  bool until(const std::function<bool()>& done, double max_seconds = 100000);
  // Until the round's thread has ended, then the clock a little further for the late calls.
  bool to_end(double max_seconds = 100000);

 private:
  testsupport::VirtualClock& clock_;
  RoundThread& control_;
};

}  // namespace tarnwick::game::testing
