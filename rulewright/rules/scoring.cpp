/*
 * Adds up the points of a trick card by card, and builds the round total by doubling the bottom
 * score once per unit of last_trick_length before adding the table score.
 */
#include <rulewright/rules/scoring.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>

namespace rulewright {

int calculate_score(const Trick& trick) {
  int total = 0;
  for (const auto& play : trick) {
    for (Card c : play.second) total += point_value(c);
  }
  return total;
}

std::int64_t calculate_total_score(std::int64_t table_score, std::int64_t bottom_score,
                                   int last_trick_length) {
  if (last_trick_length < 0) {
    throw RulesError("calculate_total_score: last_trick_length must not be negative");
  }
  std::int64_t bottom = bottom_score;
  // Doubling one step at a time lets each product be checked: a bottom of 10 with length 3 goes
  // 20, 40, 80.
  for (int i = 0; i < last_trick_length; ++i) {
    if (__builtin_mul_overflow(bottom, std::int64_t{2}, &bottom)) {
      throw RulesError("calculate_total_score: the total does not fit");
    }
    // Zero stays zero, so a huge length ends after one pass; a nonzero score overflows within 64
    // doublings.
    if (bottom == 0) break;
  }
  std::int64_t total_attack_score = 0;
  if (__builtin_add_overflow(table_score, bottom, &total_attack_score)) {
    throw RulesError("calculate_total_score: the total does not fit");
  }
  return total_attack_score;
}

}  // namespace rulewright
