// What rulewright-selfplay counts while it plays: rounds, attack wins and scores, the deck of the
// round in play so a failed round can be reported for replay, and, when asked, the time of every
// decision.
#pragma once

#include <rulewright/bot/self_play.h>
#include <rulewright/selfplay/latency_histogram.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace rulewright::selfplay {

class SelfPlayStats : public RoundObserver {
 public:
  // With `time_decisions` every decision is timed (its own processor time and the wall clock);
  // without, the rounds run untimed and the summary gives no decision times.
  explicit SelfPlayStats(bool time_decisions = false);

  void on_deal(const Cards& deck) override { current_deck_ = deck; }
  const DecisionClock* decision_clock() const override { return clock_.get(); }
  void on_decision(const RuleBasedBot& bot, const Trick& trick, const Cards& returned,
                   DecisionTime took) override;
  // Only timed decisions are recorded.
  bool reads_decisions() const override { return clock_ != nullptr; }
  void on_round_end(int attack_score) override;

  std::int64_t rounds() const { return rounds_; }
  std::int64_t attack_wins() const { return attack_wins_; }
  const Cards& current_deck() const { return current_deck_; }
  // The decisions' own processor times.
  const LatencyHistogram& own_times() const { return own_; }
  // The slowest decision by the wall clock, preemption and cold caches included.
  std::chrono::nanoseconds slowest_wall_clock() const { return slowest_wall_clock_; }

  // The summary line: rounds, attack wins, mean attack score, rounds per second and, when timed,
  // the slowest decision and the 99.9th percentile of their own time beside the wall clock's
  // slowest.
  std::string summary(std::chrono::duration<double> elapsed) const;

 private:
  std::unique_ptr<DecisionClock> clock_;
  std::int64_t rounds_ = 0;
  std::int64_t attack_wins_ = 0;
  std::int64_t attack_score_sum_ = 0;
  LatencyHistogram own_;
  std::chrono::nanoseconds slowest_wall_clock_{0};
  Cards current_deck_;
};

}  // namespace rulewright::selfplay
