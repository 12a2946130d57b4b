// The online table drawn on the multiplayer screen: each intent of the table becomes the
// screen's views (the hand, the bottom, the trick boxes, the labels, the buttons), and the
// user's turns open the human seat's turn, so Play, Reselect and the burial work as offline. The
// screen's decisions (a play, a burial, a call) come here and go to the table at once. A step the
// screen takes later is dropped once the table it was for has been left. GUI thread.
#pragma once

#include <tarnwick/online/online_table_sink.h>
#include <tarnwick/table/table_decisions.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarnwick::table {
class GameScreen;
}  // namespace tarnwick::table

namespace tarnwick::online {

class OnlineTable;

class GameScreenSink : public OnlineTableSink, public table::TableDecisions {
 public:
  static constexpr double TRICKS_CLEARED_AFTER = 0.5;

  // Both must outlive the sink, which is the screen's decisions while it lives.
  GameScreenSink(table::GameScreen& screen, OnlineTable& table);
  ~GameScreenSink() override;

  void set_seat(PlayerNo player_no, const SeatView& seat) override;
  void set_seat_label(PlayerNo player_no, const std::string& text) override;
  void show_play(PlayerNo player_no, const rulewright::Cards& cards) override;
  void show_call_card(PlayerNo player_no, rulewright::Card card, CallCardShow how) override;
  void clear_tricks() override;
  void clear_tricks_later() override;
  void clear_round() override;
  void set_hand(const rulewright::Cards& hand) override;
  void set_bottom(BottomShow show, const rulewright::Cards& cards) override;
  void move_bottom(PlayerNo player_no, BottomFlight flight) override;
  void set_trump(const std::optional<TrumpName>& called_suit,
                 const std::optional<TrumpName>& trump_suit) override;
  void set_attack_score(std::optional<std::int64_t> score) override;
  void set_message(const std::string& text) override;
  void set_control(Control control, bool enabled) override;
  void set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) override;
  void play_sound(Sound sound) override;
  void open_turn(const TurnOpening& turn) override;
  void close_turn(TurnKind kind) override;
  void table_entered() override;
  void table_left() override;
  // The table's owner shows these.
  void show_results(const RoundOutcome&) override {}
  void show_invitation(const TableInvite&) override {}
  void show_join_request(const JoinRequest&) override {}
  void enter_table(const std::string&) override {}
  void leave_dissolved_table(const std::string&) override {}

  void play(const rulewright::Cards& cards, const game::ThrowVerdict& verdict) override;
  void bury(const rulewright::Cards& cards, const std::string& refusal) override;
  void call(int suit_ind) override;
  // During a burial the message line counts the selected cards.
  void selection_changed(std::size_t count) override;

 private:
  // Runs `step` after `seconds` unless the table has changed by then.
  void later(double seconds, std::function<void()> step);

  table::GameScreen& screen_;
  OnlineTable& table_;
  // The number of selected cards the burial prompt showed last, kept from one burial to the next.
  int count_shown_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace tarnwick::online
