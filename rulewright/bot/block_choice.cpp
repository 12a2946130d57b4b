#include <rulewright/bot/block_choice.h>

#include <rulewright/bot/card_lists.h>

#include <algorithm>
#include <array>
#include <functional>

namespace rulewright::cardlist {

std::vector<Cards> blocks_of(const Cards& cards, std::size_t size) {
  std::vector<Cards> blocks;
  if (size == 0) return blocks;
  for (std::size_t start = 0; start + size <= cards.size(); start += size) {
    blocks.emplace_back(cards.begin() + static_cast<std::ptrdiff_t>(start),
                        cards.begin() + static_cast<std::ptrdiff_t>(start + size));
  }
  return blocks;
}

bool is_one_of(const Cards& cards, const std::vector<Cards>& blocks) {
  const CardCounts counts = count_cards(cards);
  return std::any_of(blocks.begin(), blocks.end(),
                     [&](const Cards& block) { return count_cards(block) == counts; });
}

std::optional<Cards> preferred_block(const Cards& preference, const std::vector<Cards>& blocks) {
  std::array<int, DISTINCT_CARDS> last_at{};
  last_at.fill(-1);
  for (std::size_t i = 0; i < preference.size(); ++i) {
    last_at[preference[i].ordinal()] = static_cast<int>(i);
  }
  std::optional<Cards> best;
  std::vector<int> best_rank;
  for (const Cards& block : blocks) {
    std::vector<int> rank;
    bool inside = true;
    for (Card c : block) {
      const int at = last_at[c.ordinal()];
      if (at < 0) inside = false;
      rank.push_back(at);
    }
    if (!inside) continue;
    std::sort(rank.begin(), rank.end(), std::greater<>());
    if (!best || rank >= best_rank) {
      best = block;
      best_rank = std::move(rank);
    }
  }
  return best;
}

}  // namespace rulewright::cardlist
