// The user's seat at the card table. It carries the player record a computer seat carries, so a
// round treats the four seats alike, and adds what a person needs: a nickname, the anti-call
// state of the online table, the open turn and three events through which the table's handlers
// on the GUI thread hand the user's decisions to the thread that waits for them. The card
// selection is the table's (its model); a decision carries a copy of the chosen cards.
//
// Threads: the record's fields (hand, score, ...) belong to the thread that runs the seat (the
// round's thread in a single-player round, the GUI thread at an online table); the GUI reads the
// hand only through the copies the table is given. The anti-call fields and the open turn are
// shared and kept behind the seat's own mutex; the events carry the decisions.
#pragma once

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>
#include <tarnwick/game/round_control.h>
#include <tarnwick/game/seat_event.h>
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/guarded.h>
#include <tarnwick/shell/round_state.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::game {

// Make it with std::make_shared: a turn makes the seat the table's current one.
class HumanPlayer : public rulewright::PlayerRecord,
                    public std::enable_shared_from_this<HumanPlayer> {
 public:
  // The number of 0.1 s waits of a turn before the computer plays for the user.
  static constexpr int THINKING_TICKS = 600;
  static constexpr double TICK_SECONDS = 0.1;

  HumanPlayer(int player_id_, rulewright::TrumpSuit trump_suit_, rulewright::TrumpRank trump_rank_);
  HumanPlayer(const HumanPlayer&) = delete;
  HumanPlayer& operator=(const HumanPlayer&) = delete;

  std::string nickname;
  // The user's records; the seat only carries them.
  shell::Guarded<shell::PlayerRecords>* player_records = nullptr;
  // How the round that asks this seat runs: its stop and its table. Set by the round.
  RoundControl control;

  // The confirmed play (its cards: the selection when it was confirmed; its verdict: the throw's).
  SeatEvent ready_to_play;
  // The 8 cards to bury.
  SeatEvent ready_to_assign_bottom;
  // The user asked to see past tricks again while the round runs.
  SeatEvent ready_to_show_trick_history;

  // Texts left for the side that waits for the decision: why the table refused a burial, and the
  // notice of the throw just played. Each is taken once.
  void set_burial_refusal(std::string text);
  std::string take_burial_refusal();
  void set_flush_notice(std::string text);
  std::string take_flush_notice();

  bool has_anti_called() const;
  void set_has_anti_called(bool on);
  // Online: the suits and jokers the server lets the user anti-call with.
  std::vector<std::string> anti_suits() const;
  void set_anti_suits(std::vector<std::string> suits);

  // What an open turn waits for.
  using Decision = TurnKind;
  // A turn of the user: open from its start until its decision is taken, with a copy of the hand
  // it is made from (taken on the caller's thread, which owns the hand). The play button may be
  // pressed only while a play is awaited.
  void open_turn(Decision decision = Decision::play);
  void close_turn();
  // The seat's turn and the table's together: the table checks the decision against `turn`.
  void open_turn(TableView& table, const UserTurn& turn);
  void close_turn(TableView& table);
  // None while no turn is open.
  std::optional<rulewright::Cards> turn_hand() const;
  bool awaits_play() const;

  // The user's turn on the round's thread: waits up to a minute for the confirmed play, serves
  // trick replays meanwhile, plays the forced cards of a failed throw (leaving its notice to be
  // taken), and lets the computer play under auto play or when the time is up. Empty when the
  // round is stopped. Changes neither the hand nor the selection's cards it returns. `is_multi`: at
  // a time-out the auto-play button (single-player screen only) is left alone.
  rulewright::Cards play(const rulewright::Trick& trick, bool is_multi = false);

 private:
  // The temporary computer player's choice on a copy of the hand.
  rulewright::Cards automatic_play(const rulewright::Trick& trick) const;
  // A trick replay during the turn; false when the round was stopped meanwhile.
  bool serve_trick_history(const rulewright::Trick& trick);
  rulewright::Cards end_turn(rulewright::Cards cards);

  mutable std::mutex mutex_;
  std::string burial_refusal_;
  std::string flush_notice_;
  bool has_anti_called_ = false;
  std::vector<std::string> anti_suits_;
  std::optional<rulewright::Cards> turn_hand_;
  Decision decision_ = Decision::play;
};

// The user's turn of the single-player round: `hand` and `trick` with the round's saved hands,
// called suit and trump as they stand now.
UserTurn round_user_turn(TurnKind kind, const rulewright::Cards& hand,
                         const rulewright::Trick& trick = {});

}  // namespace tarnwick::game
