// The lead: a fixed sequence of tries, plain aces first and the weakest card last.
#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <utility>
#include <vector>

namespace rulewright {

using namespace cardlist;

Cards RuleBasedBot::lead() const {
  const Judge judge{trump_suit, trump_rank};
  const Cards non_trumps = filter(hand, [&](Card c) { return !judge.trump(c); });
  const Cards trumps = filter(hand, [&](Card c) { return judge.trump(c); });

  // 1. Plain aces, with their kings and queens.
  const Cards aces = filter(non_trumps, [](Card c) { return c.rank_index() == RANK_A; });
  const Cards kings = filter(non_trumps, [](Card c) { return c.rank_index() == RANK_K; });
  std::vector<std::pair<Card, int>> ace_counts;
  for (Card a : aces) {
    auto it = std::find_if(ace_counts.begin(), ace_counts.end(),
                           [&](const auto& entry) { return entry.first == a; });
    if (it == ace_counts.end()) {
      ace_counts.emplace_back(a, 1);
    } else {
      ++it->second;
    }
  }
  for (const auto& [ace, count] : ace_counts) {
    const auto same_suit = [&](Card c) { return c.suit_index() == ace.suit_index(); };
    const Cards same_suit_k = filter(kings, same_suit);
    if (count == 1) {
      if (same_suit_k.size() > 1) return Cards{ace, same_suit_k[0], same_suit_k[1]};
      return Cards{ace};
    }
    if (count == 2) {
      Cards group = concat(Cards{ace, ace}, same_suit_k);
      const Cards same_suit_q =
          filter(non_trumps, [&](Card c) { return c.rank_index() == RANK_Q && same_suit(c); });
      if ((same_suit_k.size() == 1 && same_suit_q.size() >= 2) ||
          (same_suit_k.size() == 2 && !same_suit_q.empty())) {
        group = concat(group, same_suit_q);
      }
      return group;
    }
  }

  // 2-3. Plain tractor, then plain pair, strongest first.
  const Cards plain_sorted = strongest_first(non_trumps, judge);
  if (auto tractor = try_play_pattern(plain_sorted, PATTERN_TRACTOR)) return *tractor;
  if (auto pair = try_play_pattern(plain_sorted, PATTERN_PAIRS)) return *pair;

  // 4. A plain high card (a king, once the aces are gone).
  for (Card c : non_trumps) {
    if (judge.value(c) >= 11) return Cards{c};
  }

  // 5. Trump tractor and pair, jokers left out.
  const Cards non_jokers = filter(trumps, [](Card c) { return !c.is_joker(); });
  if (!non_jokers.empty()) {
    const Cards sorted = strongest_first(non_jokers, judge);
    if (auto tractor = try_play_pattern(sorted, PATTERN_TRACTOR)) return *tractor;
    if (auto pair = try_play_pattern(sorted, PATTERN_PAIRS)) return *pair;
  }

  // 6. A suit that only this player still holds.
  for (std::size_t s = 0; s < SUITS.size(); ++s) {
    const std::vector<int>& players = suit_empty_players.at(s);
    if (players.size() != 3 ||
        std::find(players.begin(), players.end(), player_id) != players.end()) {
      continue;
    }
    TARN_LOG_DEBUG("Player {} has suit_empty_players: {}", player_id,
                   tarnlog::text(suit_empty_players));
    const Cards flush_cards = get_cards_of_suit(hand, SUITS[s], trump_suit, trump_rank);
    const bool is_trump_suit = s == trump_suit.code();
    if (is_trump_suit && flush_cards.size() == hand.size()) return flush_cards;
    if (!is_trump_suit && flush_cards.size() >= 3) return flush_cards;
  }

  // 7-8. The weakest tractor or pair of the whole hand, else the weakest card.
  const Cards full_sorted = weakest_first(hand, judge);
  if (auto tractor = try_play_pattern(full_sorted, PATTERN_TRACTOR)) return *tractor;
  if (auto pair = try_play_pattern(full_sorted, PATTERN_PAIRS)) return *pair;
  if (!full_sorted.empty()) return Cards{full_sorted.front()};
  return {};
}

}  // namespace rulewright
