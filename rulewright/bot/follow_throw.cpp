// The answer to a throw: by the number of cards held in the led effective suit (more than the
// lead, exactly as many, fewer, none), copying the throw's structure where it can.
#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/tractor_match.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>

namespace rulewright {

using namespace cardlist;

namespace {

// The pair cards of a way's pieces, piece after piece.
CardList way_cards(const TractorWay& way, std::size_t& pair_count) {
  // The count is of pairs, since a piece lists one card for each pair; callers double the cards
  // later. It starts from 0 whatever the caller passed in.
  CardList out;
  pair_count = 0;
  for (const Cards& piece : way) {
    out.append(piece);
    pair_count += piece.size();
  }
  return out;
}

// The weakest `count` cards of the led suit outside `candidate`, in front of it.
CardList fill_with_singles(CardSpan candidate, CardSpan same_suit_cards, std::size_t required_count,
                           const Judge& judge) {
  // Returning here also keeps the unsigned subtraction below from wrapping when the structure
  // already fills the answer. Otherwise a candidate of 4 cards for a throw of 7 gets the 3 weakest
  // others in front.
  if (candidate.size() >= required_count) return CardList(candidate);
  const CardList remaining_singles = strongest_first(not_in(same_suit_cards, candidate), judge);
  return concat(last_k(remaining_singles, required_count - candidate.size()), candidate);
}

// More cards of the led suit than the throw has.
CardList answer_from_more(CardSpan same_suit_cards, const PairsTractors& lead,
                          std::size_t required_count, const Judge& judge) {
  const PairsTractors response =
      get_pairs_tractors(same_suit_cards, judge.trump_suit, judge.trump_rank);
  // All the pairs are played and singles make up the rest: 1 pair against a throw of 2 pairs and a
  // single gives 2 cards plus 3 singles. Past this test the hand has at least as many pairs as the
  // throw, which the last_k picks below rely on.
  if (response.pairs.size() < lead.pairs.size()) {
    return fill_with_singles(doubled(response.pairs), same_suit_cards, required_count, judge);
  }
  if (!lead.tractors.empty()) {
    std::size_t way_pairs = 0;
    CardList candidate =
        way_cards(find_tractor_follow_response(lead.tractors, response.tractors), way_pairs);
    // The way may cover fewer pairs than the throw has, and the weakest pairs outside it make up
    // the difference: a throw of 3 pairs and a way of 2 take one more. An empty way leaves all the
    // pairs to this step.
    if (lead.pairs.size() > way_pairs) {
      const CardList pairs_needed = strongest_first(not_in(response.pairs, candidate), judge);
      candidate = concat(last_k(pairs_needed, lead.pairs.size() - way_pairs), candidate);
    }
    return fill_with_singles(doubled(candidate), same_suit_cards, required_count, judge);
  }
  if (!lead.pairs.empty()) {
    const CardList pairs = strongest_first(response.pairs, judge);
    return fill_with_singles(doubled(last_k(pairs, lead.pairs.size())), same_suit_cards,
                             required_count, judge);
  }
  // A throw of singles: weakest singles first, then pair cards, the single aces and kings last.
  const CardList ak = filter(same_suit_cards, [&](Card c) {
    return (c.rank_index() == RANK_A || c.rank_index() == RANK_K) && !contains(response.pairs, c);
  });
  const CardList remaining = not_in(same_suit_cards, ak);
  CardList candidate;
  if (!response.pairs.empty()) {
    const CardList singles = strongest_first(not_in(remaining, response.pairs), judge);
    // last_k takes from the back, so what is kept longest stands in front. With K, 7 7, 9, 4 in a
    // plain suit, a throw of 2 takes 9 and 4, and one of 3 breaks the pair for a 7.
    candidate = concat(concat(ak, strongest_first(doubled(response.pairs), judge)), singles);
  } else {
    candidate = concat(ak, strongest_first(remaining, judge));
  }
  return last_k(candidate, required_count);
}

}  // namespace

// Chooses the answer by n, the cards held in the led suit, against rc. Where there is a choice,
// the lists have the cards to play first at the back and last_k cuts them to size, so changing the
// order of a concat changes which cards are given up.
Cards RuleBasedBot::follow_throw(const FollowFacts& f) const {
  const Judge judge{trump_suit, trump_rank};
  const std::size_t rc = f.required_count;
  const PairsTractors lead = get_pairs_tractors(f.lead_cards, trump_suit, trump_rank);
  TARN_LOG_DEBUG("leads flush pattern: {}, pairs: {}, tractors: {}", f.lead_pattern,
                 tarnlog::text(lead.pairs), tarnlog::text(lead.tractors));
  // With groups the led suit is a run of the hand, in display order: strongest first already.
  const CardList same_suit_cards =
      f.groups
          ? CardList(f.groups->suit(hand, f.lead_suit))
          : strongest_first(
                get_cards_of_suit(hand, get_card_suit(f.lead_cards.front(), trump_suit, trump_rank),
                                  trump_suit, trump_rank),
                judge);
  const std::size_t n = same_suit_cards.size();
  const bool partner_wins = is_partner(f.current_trick_winner);

  CardList candidate;
  if (n > rc) {
    candidate = answer_from_more(same_suit_cards, lead, rc, judge);
  } else if (n == rc) {
    candidate = same_suit_cards;
  } else if (n > 0) {
    // Fewer: all of the led suit, filled while jokers, trump-rank cards, tractors and pairs stay.
    candidate = same_suit_cards;
    const std::size_t needed = rc - n;
    CardList remaining = not_in(hand, candidate);
    const CardList high = filter(remaining, [&](Card c) { return judge.high_value(c); });
    remaining = not_in(remaining, high);
    // High cards return only when the others cannot fill the gap: needing 4 with 3 others brings
    // back the weakest high card. At exactly the needed number neither branch runs and all the
    // others go.
    if (remaining.size() < needed) {
      remaining =
          concat(last_k(strongest_first(high, judge), needed - remaining.size()), remaining);
    } else if (remaining.size() > needed) {
      const PairsTractors pt = get_pairs_tractors(remaining, trump_suit, trump_rank);
      for (const Tractor& tractor : pt.tractors) {
        // A tractor is set aside only if more than enough cards stay without it, counting two
        // copies of each of its pairs. Needing 3 from 8, a tractor of 2 pairs goes aside since 8 >
        // 7, leaving 4; a further pair then stays in, as 4 is not above 5.
        if (remaining.size() > needed + 2 * tractor.size()) remaining = not_in(remaining, tractor);
      }
      for (Card pair : pt.pairs) {
        if (remaining.size() > needed + 2) remaining = not_in(remaining, Cards{pair});
      }
      if (remaining.size() > needed) {
        const CardList points = filter(remaining, is_point_card);
        const CardList rest = strongest_first(reject(remaining, is_point_card), judge);
        remaining = partner_wins ? concat(rest, points) : concat(points, rest);
      }
    }
    candidate = concat(last_k(remaining, needed), candidate);
  } else {
    candidate = hand;
    TARN_LOG_DEBUG("Current trick winner: {}, lead player: {}, partner_id: {}",
                   f.current_trick_winner, f.lead_player, tarnlog::text(partner_id));
    // A winning partner is left alone once two plays are on the trick. When the partner's lead is
    // the sole play, the throw must hold an ace for that, else trumping is still tried below.
    bool not_to_beat = partner_wins && f.trick.size() >= 2;
    if (is_partner(f.lead_player) && f.trick.size() == 1) {
      for (Card c : f.lead_cards) {
        if (c.rank_index() == RANK_A) not_to_beat = true;
      }
    }
    CardList remaining;
    if (not_to_beat) {
      const CardList points = filter(candidate, is_point_card);
      remaining = concat(strongest_first(reject(candidate, is_point_card), judge), points);
      TARN_LOG_DEBUG("Player {} not to beat, giving point cards: {}", player_id,
                     tarnlog::text(remaining));
    } else {
      bool able_to_beat_with_trump = false;
      CardList trump_candidate;
      CardList trump_cards;
      if (!f.lead_is_trump()) {
        trump_cards = filter(candidate, [&](Card c) { return judge.trump(c); });
        // Trumping takes trumps for the whole answer, so a hand with fewer than rc of them goes
        // straight to the discard.
        if (trump_cards.size() >= rc) {
          const PairsTractors trump_pt = get_pairs_tractors(trump_cards, trump_suit, trump_rank);
          if (!lead.tractors.empty()) {
            std::vector<Tractor> tractors = trump_pt.tractors;
            std::stable_sort(tractors.begin(), tractors.end(),
                             [&](const Tractor& a, const Tractor& b) {
                               if (a.size() != b.size()) return a.size() < b.size();
                               return judge.value(a[0]) > judge.value(b[0]);
                             });
            for (Tractor& t : tractors) sort_strongest_first(t, judge);
            const TractorWay way = find_tractor_follow_response(lead.tractors, tractors);
            // Both tests are needed: the way answers the tractors, and the pair count makes sure
            // that pairs missing from it can be found among the other trump pairs.
            if (!way.empty() && trump_pt.pairs.size() >= lead.pairs.size()) {
              able_to_beat_with_trump = true;
              std::size_t way_pairs = 0;
              trump_candidate = way_cards(way, way_pairs);
              if (lead.pairs.size() > way_pairs) {
                const CardList pairs_needed =
                    strongest_first(not_in(trump_pt.pairs, trump_candidate), judge);
                trump_candidate =
                    concat(last_k(pairs_needed, lead.pairs.size() - way_pairs), trump_candidate);
              }
            }
          } else if (!lead.pairs.empty()) {
            if (trump_pt.pairs.size() >= lead.pairs.size()) {
              able_to_beat_with_trump = true;
              trump_candidate = last_k(trump_pt.pairs, lead.pairs.size());
            }
          }
        }
      }
      if (able_to_beat_with_trump) {
        remaining = doubled(trump_candidate);
        if (remaining.size() < rc) {
          // The pairs alone may leave the answer short: 2 pairs for a throw of 5 give 4 cards, and
          // the weakest trump outside them is the fifth.
          const CardList singles_needed = strongest_first(not_in(trump_cards, remaining), judge);
          remaining = concat(last_k(singles_needed, rc - remaining.size()), remaining);
        }
        TARN_LOG_DEBUG("Player {} can beat flush lead with trump cards: {}", player_id,
                       tarnlog::text(remaining));
      } else {
        const CardList high = filter(candidate, [&](Card c) { return judge.high_value(c); });
        // A card that is both (a trump rank of "K" or "10") is listed once, with the high cards.
        const CardList points =
            filter(candidate, [&](Card c) { return is_point_card(c) && !judge.high_value(c); });
        const CardList rest = strongest_first(
            reject(candidate, [&](Card c) { return judge.high_value(c) || is_point_card(c); }),
            judge);
        // Low cards leave first, then kings and tens, high cards last: with 2 cards in rest and rc
        // at 3, the last card of points goes too.
        remaining = concat(concat(high, points), rest);
        TARN_LOG_DEBUG("Player {} cannot beat flush lead, giving low-value cards first: {}",
                       player_id, tarnlog::text(remaining));
      }
    }
    candidate = last_k(remaining, rc);
  }
  Cards out = candidate.to_cards();
  finish_follow(out, rc);
  return out;
}

}  // namespace rulewright
