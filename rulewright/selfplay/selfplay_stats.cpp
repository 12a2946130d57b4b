/*
 * Adds up the results of the rounds and formats them as one line. clock_ doubles as the switch for
 * timing: while it is null, on_decision records nothing and summary() stops after the figures for
 * the rounds.
 */
#include <rulewright/selfplay/selfplay_stats.h>

#include <fmt/format.h>

#include <algorithm>

namespace rulewright::selfplay {

SelfPlayStats::SelfPlayStats(bool time_decisions)
    : clock_(time_decisions ? std::make_unique<DecisionClock>() : nullptr) {}

void SelfPlayStats::on_decision(const RuleBasedBot& /*bot*/, const Trick& /*trick*/,
                                const Cards& /*returned*/, DecisionTime took) {
  if (!clock_) return;
  // The decision's own time goes into the histogram because summary() needs a percentile of it; of
  // the wall clock only the maximum is kept.
  own_.record(took.own);
  slowest_wall_clock_ = std::max(slowest_wall_clock_, took.wall);
}

void SelfPlayStats::on_round_end(int attack_score) {
  ++rounds_;
  attack_score_sum_ += attack_score;
  // Strictly above: a score of 80 is no attack win, 81 is one.
  if (attack_score > 80) ++attack_wins_;
}

std::string SelfPlayStats::summary(std::chrono::duration<double> elapsed) const {
  // With no rounds played the mean is 0 instead of a division by zero.
  const double mean =
      rounds_ ? static_cast<double>(attack_score_sum_) / static_cast<double>(rounds_) : 0.0;
  const double seconds = elapsed.count();
  const double per_second = seconds > 0 ? static_cast<double>(rounds_) / seconds : 0.0;
  std::string line =
      fmt::format("Self-play: {} rounds, attack wins {}, mean attack score {:.2f}, {:.0f} rounds/s",
                  rounds_, attack_wins_, mean, per_second);
  if (!clock_) return line;
  using ms = std::chrono::duration<double, std::milli>;
  // Without a thread clock the line must not present the figures as processor time.
  const char* own = DecisionClock::has_thread_clock() ? "own processor time" : "wall clock";
  line += fmt::format(
      "; {} decisions by their {}: slowest {:.3f} ms, 99.9th percentile {:.3f} ms "
      "(slowest by the wall clock {:.3f} ms)",
      own_.count(), own, ms(own_.max()).count(), ms(own_.quantile(0.999)).count(),
      ms(slowest_wall_clock_).count());
  return line;
}

}  // namespace rulewright::selfplay
