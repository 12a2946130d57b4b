// What the tests of a round's code share: a table view that records every call as a line of
// text, a round thread with its own stop, and a driver that moves the virtual clock on only while
// that thread waits, so a whole minute of a turn runs in milliseconds and no step is skipped.
#pragma once

#include <tarnwick/game/round_control.h>
#include <tarnwick/game/table_view.h>
#include <testsupport/clock/virtual_clock.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace game_test {

// Lines such as "message Your turn", "button play disabled", "calling 2 enabled",
// "sound anti_call", "hand", "trick 3 BJ BJ status 2", "pickup 1", "bury 1", "bottom 1".
class RecordingView final : public tarnwick::game::TableView {
 public:
  std::vector<std::string> lines() const;
  // The lines that start with `prefix`.
  std::vector<std::string> lines_starting(const std::string& prefix) const;
  std::string last_message() const;
  void clear();

  void set_message(const std::string& text) override;
  void set_button_disabled(tarnwick::game::TableButton button, bool disabled) override;
  void set_button_text(tarnwick::game::TableButton button, const std::string& text) override;
  void set_calling_button_disabled(int suit_ind, bool disabled) override;
  void play_sound(tarnwick::shell::SoundSlot slot) override;
  void clear_host_label(bool is_multi) override;
  void set_seat_label(tarnwick::game::PlayerNo seat, const std::string& text) override;
  void clear_trick_display() override;
  void clear_bottom_area() override;
  void update_bottom_display(int show_bottom, const rulewright::Cards& bottom) override;
  void update_hand_display(const rulewright::Cards& hand,
                           const tarnwick::game::CardOrder& order) override;
  void update_host_label(std::optional<tarnwick::game::PlayerNo> host_player) override;
  void update_trump_display(bool show_called, bool show_trump,
                            const std::optional<std::string>& called_suit,
                            const std::optional<std::string>& trump_suit) override;
  void update_trick_display(const rulewright::Trick& trick, tarnwick::game::PlayerNo player_id,
                            std::optional<rulewright::Card> called_card,
                            std::optional<int> card_status,
                            const tarnwick::game::CardOrder& order) override;
  void update_score_display(int score) override;
  void update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                           std::optional<tarnwick::game::PlayerNo> host_player,
                           std::optional<tarnwick::game::PlayerNo> host_partner) override;
  void animate_pickup_bottom(tarnwick::game::PlayerNo player_id, double duration,
                             tarnwick::game::Transition t_mode) override;
  void animate_assign_bottom(tarnwick::game::PlayerNo player_id) override;
  // The user's seat and turns are not recorded; the selection is a count a test sets for taps.
  void set_user_seat(std::shared_ptr<tarnwick::game::HumanPlayer> seat) override;
  void open_turn(const tarnwick::game::UserTurn& turn) override;
  void close_turn() override;
  std::size_t selection_size() const override;
  void clear_selection() override;

  std::atomic<std::size_t> selected{0};

 private:
  void add(std::string line);
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// One round's thread running `body` with a control on its own stop and the recording view.
class RoundThread {
 public:
  RoundThread(testsupport::VirtualClock& clock, RecordingView& view);
  ~RoundThread();

  void start(std::function<void(const tarnwick::game::RoundControl&)> body);
  tarnwick::game::RoundControl control();
  bool done() const { return done_.load(); }
  // Also before the start: the body then starts stopped.
  void request_stop() { stop_.request_stop(); }

  // Moves the clock on, wait by wait, until `until` seconds from now have passed, `ready()`
  // holds, or the thread has ended. False only when `ready` was given and does not hold.
  bool run_for(double seconds, const std::function<bool()>& ready = {});
  // Until the thread has ended; false when it still runs after `seconds` of the clock.
  bool finish(double seconds = 600);

 private:
  testsupport::VirtualClock& clock_;
  RecordingView& view_;
  std::atomic<bool> done_{false};
  std::stop_source stop_;
  std::thread thread_;
};

}  // namespace game_test
