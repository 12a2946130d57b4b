// The four seats of a single-player round: the user's seat 0 and the three computer players. The
// round asks each seat for its play the same way; seat 0 also hands over the user's burial and
// trick-history requests.
#pragma once

#include <tarnwick/game/round_pacer.h>

#include <rulewright/bot/player_record.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::game {

// What the round needs of the user's seat. Called on the round's thread.
class HumanSeat {
 public:
  virtual ~HumanSeat() = default;
  virtual rulewright::PlayerRecord& record() = 0;
  // The user's turn: the cards to play; empty when the round stops meanwhile.
  virtual rulewright::Cards play(const rulewright::Trick& trick, RoundPacer& pacer) = 0;
  // The burial: the round opens it (the request cleared), waits until the user has chosen, takes
  // the chosen cards and closes it (the selection emptied).
  virtual void begin_burial() = 0;
  virtual bool ready_to_assign_bottom() = 0;
  virtual rulewright::Cards buried_cards() = 0;
  virtual void end_burial() = 0;
  virtual std::size_t selected_count() = 0;
  virtual void clear_selected_cards() = 0;
  // What the table's handlers left for the round to show, each taken once: why the burial was
  // refused, and the notice of the user's failed throw.
  virtual std::string take_burial_refusal() = 0;
  virtual std::string take_flush_notice() = 0;
  // The user asked to see past tricks again.
  virtual bool ready_to_show_trick_history() = 0;
  virtual void clear_ready_to_show_trick_history() = 0;
};

using HumanSeatFactory = std::function<std::shared_ptr<HumanSeat>(
    int player_id, rulewright::TrumpSuit trump_suit, rulewright::TrumpRank trump_rank)>;

struct RoundSeats {
  std::shared_ptr<HumanSeat> human;
  std::array<std::unique_ptr<rulewright::RuleBasedBot>, 3> bots;  // seats 1 to 3

  // Seat 0 from `make_human`, seats 1 to 3 new computer players, all with the trump given.
  static RoundSeats make(const HumanSeatFactory& make_human, rulewright::TrumpSuit trump_suit,
                         rulewright::TrumpRank trump_rank);

  rulewright::PlayerRecord& operator[](int seat);
  const rulewright::PlayerRecord& operator[](int seat) const;
  std::array<rulewright::PlayerRecord*, 4> records();
  std::array<const rulewright::PlayerRecord*, 4> records() const;
  // The seat's play; the cards stay in its hand.
  rulewright::Cards play(int seat, const rulewright::Trick& trick, RoundPacer& pacer);
};

// Anti-call round `round` (1 or 2) of the round hosted by `host_player`: the bottom after it, or
// none when the round stops meanwhile.
using AntiCalling = std::function<std::optional<rulewright::Cards>(
    RoundSeats& seats, int host_player, int round, RoundPacer& pacer)>;

}  // namespace tarnwick::game
