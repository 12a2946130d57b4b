/*
 * Tests or picks among candidate blocks that come either as separate vectors or as one flat list
 * cut into equal pieces. Each public choice function hands a shared template a callable that walks
 * its form of input, so both forms follow the same rules. Blocks travel as views and are copied
 * only when they are returned or become the best so far.
 */
#include <rulewright/bot/block_choice.h>

#include <rulewright/bot/card_lists.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace rulewright::cardlist {

namespace {

using Block = std::span<const Card>;

// Calls visit(block) for each of `blocks`, as a view.
template <class Visit>
void each_block(const std::vector<Cards>& blocks, Visit visit) {
  for (const Cards& b : blocks) visit(Block(b));
}

// Calls visit(block) for each block of `size` consecutive cards of `flat`, a short tail dropped.
template <class Visit>
void each_block(std::span<const Card> flat, std::size_t size, Visit visit) {
  // A zero size would never advance `start`, so the loop would not end.
  if (size == 0) return;
  for (std::size_t start = 0; start + size <= flat.size(); start += size) {
    visit(Block(flat.data() + start, size));
  }
}

CardCounts count_block(Block block) {
  CardCounts counts{};
  for (Card c : block) ++counts[c.ordinal()];
  return counts;
}

template <class EachBlock>
bool is_one_of_blocks(std::span<const Card> cards, EachBlock each) {
  const CardCounts counts = count_cards(cards);
  bool found = false;
  each([&](Block block) {
    // The walk cannot be stopped early; once a match is found, the remaining blocks are merely
    // skipped without counting.
    if (!found && count_block(block) == counts) found = true;
  });
  return found;
}

template <class EachBlock>
std::optional<Cards> preferred_of_blocks(std::span<const Card> preference, EachBlock each) {
  std::array<int, DISTINCT_CARDS> last_at{};
  last_at.fill(-1);
  for (std::size_t i = 0; i < preference.size(); ++i) {
    // Later entries overwrite earlier ones, leaving each card's last position; -1 marks a card
    // that `preference` lacks. Copies are not counted, so a block with two of a card still
    // qualifies when `preference` names it once.
    last_at[preference[i].ordinal()] = static_cast<int>(i);
  }
  std::optional<Cards> best;
  std::vector<int> best_rank;
  std::vector<int> rank;
  each([&](Block block) {
    rank.clear();
    bool inside = true;
    for (Card c : block) {
      const int at = last_at[c.ordinal()];
      if (at < 0) inside = false;
      rank.push_back(at);
    }
    if (!inside) return;
    std::sort(rank.begin(), rank.end(), std::greater<>());
    // Vectors compare from the highest position down. With preference A B C A the positions are A
    // 3, B 1, C 2, so block {A, B} ranks (3, 1) and loses to {C, A} with (3, 2). Using >= lets a
    // later block win a tie.
    if (!best || rank >= best_rank) {
      best.emplace(block.begin(), block.end());
      // Swapping keeps both buffers for reuse; the old ranks left in `rank` are cleared at the
      // next block.
      best_rank.swap(rank);
    }
  });
  return best;
}

}  // namespace

std::vector<Cards> blocks_of(const Cards& cards, std::size_t size) {
  std::vector<Cards> blocks;
  each_block(cards, size, [&](Block b) { blocks.emplace_back(b.begin(), b.end()); });
  return blocks;
}

bool is_one_of(std::span<const Card> cards, const std::vector<Cards>& blocks) {
  return is_one_of_blocks(cards, [&](auto visit) { each_block(blocks, visit); });
}

bool is_one_of(std::span<const Card> cards, std::span<const Card> flat, std::size_t size) {
  return is_one_of_blocks(cards, [&](auto visit) { each_block(flat, size, visit); });
}

std::optional<Cards> preferred_block(std::span<const Card> preference,
                                     const std::vector<Cards>& blocks) {
  return preferred_of_blocks(preference, [&](auto visit) { each_block(blocks, visit); });
}

std::optional<Cards> preferred_block(std::span<const Card> preference, std::span<const Card> flat,
                                     std::size_t size) {
  return preferred_of_blocks(preference, [&](auto visit) { each_block(flat, size, visit); });
}

}  // namespace rulewright::cardlist
