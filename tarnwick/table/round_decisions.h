// The decisions of the single-player table: a play or a burial sets the user seat's event, which
// the round's thread waits for; a call is claimed in the round's state and drawn at once.
#pragma once

#include <tarnwick/table/table_decisions.h>

namespace tarnwick::table {

class GameScreen;

class RoundDecisions : public TableDecisions {
 public:
  // `table` must outlive it.
  explicit RoundDecisions(GameScreen& table) : table_(table) {}

  void play(const rulewright::Cards& cards, const game::ThrowVerdict& verdict) override;
  void bury(const rulewright::Cards& cards, const std::string& refusal) override;
  void call(int suit_ind) override;

 private:
  GameScreen& table_;
};

}  // namespace tarnwick::table
