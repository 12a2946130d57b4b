// What rulewright-selfplay counts while it plays: rounds, attack wins, scores and the slowest
// decision, and the deck of the round in play so a failed round can be reported for replay.
#pragma once

#include <rulewright/bot/self_play.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace rulewright::selfplay {

class SelfPlayStats : public RoundObserver {
 public:
  void on_deal(const Cards& deck) override { current_deck_ = deck; }
  void on_decision(const RuleBasedBot& bot, const Trick& trick, const Cards& returned,
                   std::chrono::nanoseconds took) override;
  void on_round_end(int attack_score) override;

  std::int64_t rounds() const { return rounds_; }
  std::int64_t attack_wins() const { return attack_wins_; }
  const Cards& current_deck() const { return current_deck_; }
  // The slowest decision by the wall clock, preemption and cold caches included.
  std::chrono::nanoseconds slowest_wall_clock() const { return slowest_wall_clock_; }
  // The slowest decision's own cost: a decision that looks slow is played once more (silently)
  // and the quicker of the two runs counts.
  std::chrono::nanoseconds slowest_decision() const { return slowest_; }

  // The summary line: rounds, attack wins, mean attack score, rounds per second, slowest decision.
  std::string summary(std::chrono::duration<double> elapsed) const;

 private:
  // Decisions quicker than this are taken as measured.
  static constexpr std::chrono::nanoseconds RETIME_ABOVE{20'000};

  std::int64_t rounds_ = 0;
  std::int64_t attack_wins_ = 0;
  std::int64_t attack_score_sum_ = 0;
  std::chrono::nanoseconds slowest_{0};
  std::chrono::nanoseconds slowest_wall_clock_{0};
  Cards current_deck_;
};

}  // namespace rulewright::selfplay
