// The ordinary follow with enough cards of the led effective suit: feed a strong partner, else
// win cheaply where possible, else keep kings, tens (and in places fives) out of the trick.
#include <rulewright/bot/block_choice.h>
#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/pairs_tractors.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace rulewright {

using namespace cardlist;

namespace {

int highest_value(std::span<const Card> cards, const Judge& judge) {
  int best = 0;
  for (Card c : cards) best = std::max(best, judge.value(c));
  return best;
}

// Takes point cards out of the sorted working copy, strongest first, `per_hit` copies at a
// time, never below `required_count` cards.
template <class List>
void remove_point_cards(List& candidate, CardSpan points, std::size_t per_hit,
                        std::size_t required_count) {
  if (candidate.size() <= required_count) return;
  std::array<bool, DISTINCT_CARDS> is_point{};
  for (Card c : points) is_point[c.ordinal()] = true;
  std::size_t i = 0;
  while (i < candidate.size()) {
    const Card card = candidate[i];
    if (is_point[card.ordinal()]) {
      std::size_t removed = 0;
      for (auto it = candidate.begin(); it != candidate.end() && removed < per_hit;) {
        if (*it == card) {
          it = candidate.erase(it);
          ++removed;
        } else {
          ++it;
        }
      }
    } else {
      ++i;
    }
    if (candidate.size() <= required_count) break;
  }
}

// remove_point_cards(candidate, filter(candidate, is_point_card), 1, required_count) and then
// keep_last_k(candidate, required_count), in one pass: the kings and tens go from the front, as
// many as leave `required_count` cards, and the last `required_count` of the rest stay.
void keep_last_sparing_points(Cards& candidate, std::size_t required_count) {
  if (candidate.size() > required_count) {
    std::size_t removable = candidate.size() - required_count;
    std::size_t kept = 0;
    for (Card c : candidate) {
      if (removable != 0 && is_point_card(c)) {
        --removable;
      } else {
        candidate[kept++] = c;
      }
    }
    candidate.resize(kept);
  }
  keep_last_k(candidate, required_count);
}

// The last card of `cards` that `keep` accepts, or none.
template <class Keep>
const Card* last_of(const Cards& cards, Keep keep) {
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if (keep(*it)) return &*it;
  }
  return nullptr;
}

}  // namespace

void RuleBasedBot::follow_enough(const FollowFacts& f, Cards& candidate) const {
  const Judge judge{trump_suit, trump_rank};
  const std::size_t rc = f.required_count;
  // The matching blocks as listed: only a matched tractor lead reads them after the sort.
  Cards blocks;
  if (f.match.matched_pattern != 0 && f.lead_pattern == PATTERN_TRACTOR) blocks = candidate;
  // A single's match is the led suit's run of the groups: strongest first already.
  if (!(f.groups && f.required_count == 1)) sort_strongest_first(candidate, judge);

  if (f.match.matched_pattern == 0) {
    if (f.lead_pattern == PATTERN_TRACTOR) {
      const CardList possible_pairs = detail::pairs_duplicated(candidate, trump_suit, trump_rank);
      if (possible_pairs.size() >= rc) {
        set_cards(candidate, last_k(possible_pairs, rc));
        return;
      }
      const CardList remaining = last_k_in_points_taken_order(
          not_in(candidate, possible_pairs), f.partner_is_strong, rc - possible_pairs.size());
      set_cards(candidate, concat(possible_pairs, remaining));
    } else if (f.lead_pattern == PATTERN_PAIRS) {
      set_cards(candidate, last_k_in_points_taken_order(candidate, f.partner_is_strong, rc));
    } else {
      TARN_LOG_ERROR("Something is wrong. The single case pattern should have been matched.");
      keep_last_k(candidate, rc);
    }
    return;
  }

  if (f.lead_pattern == PATTERN_TRACTOR) {
    // Matching tractors may share pairs: the weakest cards of all of them can then name a card
    // more often than the hand holds it, or mix pairs of two tractors into no tractor at all.
    // Either way the weakest real tractor is played.
    CardList choice = last_k(candidate, rc);
    if (!is_one_of(choice, blocks, rc)) {
      if (auto block = preferred_block(candidate, blocks, rc)) choice = CardList(*block);
    }
    set_cards(candidate, choice);
    return;
  }

  if (f.lead_pattern == PATTERN_PAIRS) {
    TARN_LOG_DEBUG("lead cards: {}, required count: {}, candidate: {}", tarnlog::text(f.lead_cards),
                   rc, tarnlog::text(candidate));
    const CardList point_pairs = filter(candidate, carries_points);
    if (f.partner_is_strong) {
      TARN_LOG_DEBUG("strong partner, point pairs: {}", tarnlog::text(point_pairs));
      if (point_pairs.empty()) {
        keep_last_k(candidate, rc);
      } else if (point_pairs.size() >= rc) {
        set_cards(candidate, last_k(point_pairs, rc));
      } else {
        const CardList non_point_pairs = reject(candidate, carries_points);
        TARN_LOG_DEBUG("non point pairs: {}", tarnlog::text(non_point_pairs));
        set_cards(candidate, concat(last_k(non_point_pairs, rc - point_pairs.size()), point_pairs));
        TARN_LOG_DEBUG("final candidate: {}", tarnlog::text(candidate));
      }
      return;
    }
    TARN_LOG_DEBUG("weak partner, point pairs: {}", tarnlog::text(point_pairs));
    const int highest = highest_value(f.lead_cards, judge);
    const CardList possible_pairs =
        filter(candidate, [&](Card c) { return judge.value(c) > highest; });
    if (possible_pairs.size() >= rc) {
      set_cards(candidate, last_k(possible_pairs, rc));
    } else if (point_pairs.empty()) {
      keep_last_k(candidate, rc);
    } else {
      TARN_LOG_DEBUG("candidate before removing point pairs: {}", tarnlog::text(candidate));
      remove_point_cards(candidate, point_pairs, 2, rc);
      TARN_LOG_DEBUG("candidate after removing point pairs: {}", tarnlog::text(candidate));
      keep_last_k(candidate, rc);
      TARN_LOG_DEBUG("final candidate: {}", tarnlog::text(candidate));
    }
    return;
  }

  // A single.
  if (rc == 1) {
    follow_single(f, candidate);
    return;
  }
  const CardList point_cards = filter(candidate, is_point_card);
  if (f.partner_is_strong) {
    if (point_cards.empty()) {
      keep_last_k(candidate, rc);
    } else if (point_cards.size() == rc) {
      set_cards(candidate, point_cards);
    } else {
      set_cards(candidate, last_k(point_cards, rc));
    }
    return;
  }
  const int highest = highest_value(f.current_winner_cards, judge);
  const CardList possible_cards =
      filter(candidate, [&](Card c) { return judge.value(c) > highest; });
  if (possible_cards.size() < rc) {
    keep_last_sparing_points(candidate, rc);
    return;
  }
  const bool not_to_beat = lets_trick_go(f);
  if (f.lead_is_trump()) {
    if (not_to_beat) {
      keep_last_k(candidate, rc);
      return;
    }
    const CardList rank_cards =
        filter(possible_cards, [&](Card c) { return judge.trump_rank_card(c); });
    if (!rank_cards.empty() && !f.is_last_player) {
      const CardList others =
          filter(possible_cards, [&](Card c) { return !judge.trump_rank_card(c); });
      set_cards(candidate, last_k(concat(others, rank_cards), rc));
    } else {
      set_cards(candidate, last_k(possible_cards, rc));
    }
    return;
  }
  if (not_to_beat) {
    keep_last_sparing_points(candidate, rc);
  } else {
    set_cards(candidate, first_k(possible_cards, rc));
  }
}

void RuleBasedBot::follow_single(const FollowFacts& f, Cards& candidate) const {
  // The single case of follow_enough with one card to play: each choice there is the first or
  // the last card of a filter of `candidate`, found here by a scan instead of a list.
  const Judge judge{trump_suit, trump_rank};
  const auto choose = [&](Card c) { candidate.assign(1, c); };
  if (f.partner_is_strong) {
    const Card* point = last_of(candidate, is_point_card);
    choose(point ? *point : candidate.back());
    return;
  }
  // Without a card that beats the winner, or letting the trick go: the last card that is neither
  // king nor ten, else the last card.
  const auto spare_points = [&] {
    const Card* plain = last_of(candidate, [](Card c) { return !is_point_card(c); });
    choose(plain ? *plain : candidate.back());
  };
  const int highest = highest_value(f.current_winner_cards, judge);
  const auto beats = [&](Card c) { return judge.value(c) > highest; };
  const auto first_beating = std::find_if(candidate.begin(), candidate.end(), beats);
  if (first_beating == candidate.end()) {
    spare_points();
    return;
  }
  const bool not_to_beat = lets_trick_go(f);
  if (f.lead_is_trump()) {
    if (not_to_beat) {
      choose(candidate.back());
      return;
    }
    const Card* rank_card = f.is_last_player ? nullptr : last_of(candidate, [&](Card c) {
      return beats(c) && judge.trump_rank_card(c);
    });
    choose(rank_card ? *rank_card : *last_of(candidate, beats));
    return;
  }
  if (not_to_beat) {
    spare_points();
  } else {
    choose(*first_beating);
  }
}

}  // namespace rulewright
