// The ordinary follow when the hand is short in the led effective suit or void in it: fill
// after the led-suit cards, feed a strong partner, trump when it is worth it, else discard.
#include <rulewright/bot/block_choice.h>
#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/scoring.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace rulewright {

using namespace cardlist;

namespace {

// Kings and tens at the front, then the rest strongest first: its last cards are the weakest
// that are neither.
CardList points_first(CardSpan cards, const Judge& judge) {
  return concat(filter(cards, is_point_card), strongest_first(reject(cards, is_point_card), judge));
}

}  // namespace

void RuleBasedBot::follow_short(const FollowFacts& f, Cards& candidate) const {
  const Judge judge{trump_suit, trump_rank};
  const auto held = static_cast<std::size_t>(f.match.matched_pattern);
  const CardList must_played_cards = last_k(candidate, held);
  const CardList remaining = last_k_in_points_taken_order(
      strongest_first(first_k(candidate, candidate.size() - held), judge), f.partner_is_strong,
      f.required_count - held);
  set_cards(candidate, concat(remaining, must_played_cards));
}

void RuleBasedBot::follow_void_trump_match(const FollowFacts& f, Cards& candidate) const {
  const Judge judge{trump_suit, trump_rank};
  const std::size_t rc = f.required_count;
  // The matching combinations come first in `candidate`, then the non-trumps; combinations of
  // a tractor lead can share pairs, so every pick from them is limited to what the hand holds.
  const CardList trump_cards = filter(candidate, [&](Card c) { return judge.trump(c); });
  auto discard = [&] {
    if (rc == 1) {
      // The last card of points_first: the weakest card that is neither king nor ten (the last
      // of equals), else the last king or ten; the general search when the hand lacks it.
      const Card* pick = nullptr;
      int pick_value = 0;
      for (const Card& c : candidate) {
        if (is_point_card(c)) continue;
        const int value = judge.value(c);
        if (!pick || value <= pick_value) {
          pick = &c;
          pick_value = value;
        }
      }
      if (!pick) {
        for (const Card& c : candidate) {
          if (is_point_card(c)) pick = &c;
        }
      }
      if (pick && holds_card(*pick, f.groups)) {
        const Card chosen = *pick;
        candidate.assign(1, chosen);
        return;
      }
    }
    set_cards(candidate, last_k_supplied(points_first(candidate, judge), rc, hand));
  };

  if (f.partner_is_strong) {
    if (rc == 1) {
      // The last card of the order below, found in one pass: the last non-trump that carries
      // points, else the weakest other non-trump (the last of equals).
      const Card* pick = nullptr;
      bool pick_carries_points = false;
      int pick_value = 0;
      for (const Card& c : candidate) {
        if (judge.trump(c)) continue;
        if (carries_points(c)) {
          pick = &c;
          pick_carries_points = true;
        } else if (!pick_carries_points) {
          const int value = judge.value(c);
          if (!pick || value <= pick_value) {
            pick = &c;
            pick_value = value;
          }
        }
      }
      if (pick) {
        const Card chosen = *pick;
        candidate.assign(1, chosen);
        return;
      }
    }
    const CardList non_trump_cards = reject(candidate, [&](Card c) { return judge.trump(c); });
    const CardList remaining =
        concat(strongest_first(reject(non_trump_cards, carries_points), judge),
               filter(non_trump_cards, carries_points));
    if (remaining.size() >= rc) {
      set_cards(candidate, last_k(remaining, rc));
      return;
    }
    const CardList all_trump_cards = trumps_of_hand(f.groups);
    const CardList trump_points = filter(all_trump_cards, carries_points);
    const CardList trump_remaining =
        concat(strongest_first(not_in(trump_cards, trump_points), judge), trump_points);
    set_cards(candidate,
              concat(last_k_supplied(trump_remaining, rc - remaining.size(), hand), remaining));
    return;
  }

  if (lets_trick_go(f)) {
    discard();
    return;
  }

  bool is_possible_opponent_trump = false;
  // The lead is plain here (a void hand trumps only a plain lead): its suit is its card's.
  const std::vector<int>& void_seats = suit_empty_players.at(f.lead_cards.front().suit_index());
  if (!f.is_last_player && !void_seats.empty()) {
    for (int p : void_seats) {
      const bool played = std::any_of(f.trick.begin(), f.trick.end(),
                                      [&](const Play& play) { return play.first == p; });
      if (p != player_id && !is_partner(p) && !played) {
        is_possible_opponent_trump = true;
        break;
      }
    }
  }
  int highest = 0;
  for (Card c : f.current_winner_cards) highest = std::max(highest, judge.value(c));
  CardList possible = filter(trump_cards, [&](Card c) { return judge.value(c) > highest; });
  if (possible.size() < rc) {
    discard();
    return;
  }
  if (rc == 1 && !is_possible_opponent_trump) {
    // The last card of the preference below, found in one pass: the weakest trump that carries
    // points, else the weakest trump (the last of equals either way).
    Card pick = possible[0];
    bool pick_carries_points = false;
    int pick_value = 0;
    for (std::size_t i = 0; i < possible.size(); ++i) {
      const Card c = possible[i];
      const bool points = carries_points(c);
      const int value = judge.value(c);
      if (i == 0 || (points && !pick_carries_points) ||
          (points == pick_carries_points && value <= pick_value)) {
        pick = c;
        pick_carries_points = points;
        pick_value = value;
      }
    }
    if (holds_card(pick, f.groups)) {
      candidate.assign(1, pick);
      return;
    }
  }
  sort_strongest_first(possible, judge);
  if (is_possible_opponent_trump && rc == 1) {
    const CardList high =
        filter(possible, [&](Card c) { return c.rank_index() == RANK_A || judge.high_value(c); });
    if (high.size() < rc) {
      discard();
    } else {
      set_cards(candidate, calculate_score(f.trick) >= 10 ? first_k(high, rc) : last_k(high, rc));
    }
    return;
  }
  const CardList points = filter(possible, carries_points);
  const CardList preference =
      points.empty() ? possible
                     : concat(strongest_first(reject(possible, carries_points), judge), points);
  CardList choice = last_k(preference, rc);
  if (!supplies(hand, choice)) {
    const auto block = preferred_block(preference, trump_cards, rc);
    choice = block ? CardList(*block) : last_k_supplied(preference, rc, hand);
  }
  set_cards(candidate, choice);
}

void RuleBasedBot::follow_void_discard(const FollowFacts& f, Cards& candidate) const {
  const Judge judge{trump_suit, trump_rank};
  // The choice is the last cards of: the high cards, the aces, the pairs, then the rest (its
  // kings and tens, and its other cards strongest first, in the order the partner's standing
  // asks). Where the rest holds enough cards, only the rest is built.
  const auto kept_apart = [&](Card c) { return judge.high_value(c) || c.rank_index() == RANK_A; };
  {
    std::array<std::uint8_t, detail::CARD_SLOTS> copies{};
    for (Card c : candidate) {
      if (!kept_apart(c)) ++copies[detail::card_slot(c)];
    }
    CardList points;
    CardList others;
    for (Card c : candidate) {
      if (kept_apart(c) || copies[detail::card_slot(c)] != 1) continue;
      if (is_point_card(c)) {
        points.push_back(c);
      } else {
        others.push_back(c);
      }
    }
    if (points.size() + others.size() >= f.required_count) {
      sort_strongest_first(others, judge);
      const bool feed = f.partner_is_lead && f.partner_is_strong;
      set_cards(candidate,
                last_k(feed ? concat(others, points) : concat(points, others), f.required_count));
      return;
    }
  }
  const CardList high =
      strongest_first(filter(candidate, [&](Card c) { return judge.high_value(c); }), judge);
  CardList remaining = reject(candidate, [&](Card c) { return judge.high_value(c); });
  const auto is_ace = [](Card c) { return c.rank_index() == RANK_A; };
  const CardList aces = filter(remaining, is_ace);
  remaining = reject(remaining, is_ace);
  const CardList pairs =
      strongest_first(detail::pairs_duplicated(remaining, trump_suit, trump_rank), judge);
  remaining = not_in(remaining, pairs);
  const CardList points = filter(remaining, is_point_card);
  remaining = strongest_first(reject(remaining, is_point_card), judge);
  remaining = f.partner_is_lead && f.partner_is_strong ? concat(remaining, points)
                                                       : concat(points, remaining);
  set_cards(candidate,
            last_k(concat(concat(concat(high, aces), pairs), remaining), f.required_count));
}

}  // namespace rulewright
