#include <rulewright/selfplay/selfplay_stats.h>

#include <fmt/format.h>

namespace rulewright::selfplay {

void SelfPlayStats::on_decision(const RuleBasedBot& /*bot*/, const Trick& /*trick*/,
                                const Cards& /*returned*/, std::chrono::nanoseconds took) {
  if (took > slowest_) slowest_ = took;
}

void SelfPlayStats::on_round_end(int attack_score) {
  ++rounds_;
  attack_score_sum_ += attack_score;
  if (attack_score > 80) ++attack_wins_;
}

std::string SelfPlayStats::summary(std::chrono::duration<double> elapsed) const {
  const double mean =
      rounds_ ? static_cast<double>(attack_score_sum_) / static_cast<double>(rounds_) : 0.0;
  const double seconds = elapsed.count();
  const double per_second = seconds > 0 ? static_cast<double>(rounds_) / seconds : 0.0;
  return fmt::format(
      "Self-play: {} rounds, attack wins {}, mean attack score {:.2f}, {:.0f} rounds/s, "
      "slowest decision {:.3f} ms",
      rounds_, attack_wins_, mean, per_second,
      std::chrono::duration<double, std::milli>(slowest_).count());
}

}  // namespace rulewright::selfplay
