// Where the table's handlers hand the user's decisions once they have checked them against the
// open turn: to the round that waits for them on the seat's events, or to the online table, which
// sends them at once. GUI thread.
#pragma once

#include <tarnwick/game/seat_event.h>

#include <rulewright/rules/card.h>

#include <cstddef>
#include <string>

namespace tarnwick::table {

class TableDecisions {
 public:
  virtual ~TableDecisions() = default;

  // The confirmed play, with the table's verdict when it is a throw lead.
  virtual void play(const rulewright::Cards& cards, const game::ThrowVerdict& verdict) = 0;
  // The cards to bury, or why the table refused them (`refusal` not empty).
  virtual void bury(const rulewright::Cards& cards, const std::string& refusal) = 0;
  // A calling button: 0 to 5 in the order ♠ ♥ ♣ ♦ BJ RJ.
  virtual void call(int suit_ind) = 0;
  // The selection now has `count` cards.
  virtual void selection_changed(std::size_t /*count*/) {}
};

}  // namespace tarnwick::table
