#include <rulewright/selfplay/selfplay_stats.h>

#include <tarnlog/logger.h>

#include <fmt/format.h>

#include <algorithm>

namespace rulewright::selfplay {

void SelfPlayStats::on_decision(const RuleBasedBot& bot, const Trick& trick,
                                const Cards& /*returned*/, std::chrono::nanoseconds took) {
  slowest_wall_clock_ = std::max(slowest_wall_clock_, took);
  std::chrono::nanoseconds cost = took;
  if (took > RETIME_ABOVE) {
    // Its log lines were written the first time.
    auto& log = tarnlog::logger();
    const auto level = log.level();
    log.set_level(spdlog::level::off);
    const auto start = std::chrono::steady_clock::now();
    const Cards again = bot.play(trick);
    const auto rerun = std::chrono::steady_clock::now() - start;
    log.set_level(level);
    cost = std::min(cost, std::chrono::duration_cast<std::chrono::nanoseconds>(rerun));
  }
  slowest_ = std::max(slowest_, cost);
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
  using ms = std::chrono::duration<double, std::milli>;
  return fmt::format(
      "Self-play: {} rounds, attack wins {}, mean attack score {:.2f}, {:.0f} rounds/s, "
      "slowest decision {:.3f} ms ({:.3f} ms by the wall clock)",
      rounds_, attack_wins_, mean, per_second, ms(slowest_).count(),
      ms(slowest_wall_clock_).count());
}

}  // namespace rulewright::selfplay
