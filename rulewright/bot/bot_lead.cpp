// The lead: a fixed sequence of tries, plain aces first and the weakest card last.
#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/bot/try_play_pattern.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/small_vector.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace rulewright {

using namespace cardlist;

namespace {

enum class PlainPick : std::uint8_t { found, none, unsure };

// The lead's tractor-then-pairs search over the non-trumps sorted strongest first, read off
// the non-trumps of a hand in display order instead (one run a suit, each strongest first,
// so a card's copies lie side by side). In the sorted list the first combination by position
// is the one whose strongest pair is the strongest, equal strengths going to the earlier suit;
// a tractor of three pairs comes before one of two, and either before a lone pair. Unsure
// (for the sorting search) where a card is held more than twice.
PlainPick plain_tractor_or_pair(CardSpan non_trumps, const Judge& judge, Cards& out) {
  struct Pair {
    Card card;
    int value;
  };
  detail::SmallVector<Pair, DISTINCT_CARDS> pairs;
  for (std::size_t i = 1; i < non_trumps.size(); ++i) {
    if (non_trumps[i] != non_trumps[i - 1]) continue;
    if (i + 1 < non_trumps.size() && non_trumps[i + 1] == non_trumps[i]) return PlainPick::unsure;
    pairs.push_back({non_trumps[i], judge.value(non_trumps[i])});
  }
  if (pairs.empty()) return PlainPick::none;
  // Pairs of one suit are listed strongest first, so a tractor is a run of entries of one suit
  // whose strengths step down by one.
  auto steps_down = [&](std::size_t i) {
    return pairs[i + 1].card.suit_index() == pairs[i].card.suit_index() &&
           pairs[i + 1].value == pairs[i].value - 1;
  };
  for (std::size_t length : {std::size_t{3}, std::size_t{2}}) {
    std::size_t best = pairs.size();
    for (std::size_t i = 0; i + length <= pairs.size(); ++i) {
      if (!steps_down(i) || (length == 3 && !steps_down(i + 1))) continue;
      if (best == pairs.size() || pairs[i].value > pairs[best].value) best = i;
    }
    if (best != pairs.size()) {
      out.clear();
      for (std::size_t i = best; i < best + length; ++i) out.insert(out.end(), 2, pairs[i].card);
      return PlainPick::found;
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    if (pairs[i].value > pairs[best].value) best = i;
  }
  out.assign(2, pairs[best].card);
  return PlainPick::found;
}

}  // namespace

void RuleBasedBot::lead(Cards& out, const HandGroups* groups) const {
  const Judge judge{trump_suit, trump_rank};
  CardList storage;
  const CardSpan non_trumps = non_trumps_of_hand(groups, storage);

  // 1. Plain aces, with their kings and queens; each distinct ace in order of its first copy.
  // An ace held once or twice leads, with `kings` and `queens` the copies of its suit's king
  // and queen among the non-trumps.
  const auto lead_ace = [&out](Card ace, int count, int kings, int queens) {
    const Card king = Card::from_index(RANK_K, ace.suit_index());
    if (count == 1) {
      if (kings > 1) {
        out = {ace, king, king};
      } else {
        out = {ace};
      }
      return;
    }
    out.assign(2, ace);
    out.insert(out.end(), static_cast<std::size_t>(kings), king);
    if ((kings == 1 && queens >= 2) || (kings == 2 && queens >= 1)) {
      out.insert(out.end(), static_cast<std::size_t>(queens),
                 Card::from_index(RANK_Q, ace.suit_index()));
    }
  };
  if (groups) {
    // The non-trumps hold the suits in SUITS order, so the aces' first copies come in that
    // order; the copies are counted by the groups.
    const auto plain_copies = [&](Card c) { return judge.trump(c) ? 0 : groups->copies(c); };
    for (std::uint8_t s = 0; s < SUITS.size(); ++s) {
      const Card ace = Card::from_index(RANK_A, s);
      const int count = plain_copies(ace);
      if (count != 1 && count != 2) continue;
      lead_ace(ace, count, plain_copies(Card::from_index(RANK_K, s)),
               plain_copies(Card::from_index(RANK_Q, s)));
      return;
    }
  } else {
    std::array<std::uint8_t, DISTINCT_CARDS> ace_count{};
    for (Card c : non_trumps) {
      if (c.rank_index() == RANK_A) ++ace_count[c.ordinal()];
    }
    for (Card ace : non_trumps) {
      if (ace.rank_index() != RANK_A || ace_count[ace.ordinal()] == 0) continue;
      const int count = ace_count[ace.ordinal()];
      ace_count[ace.ordinal()] = 0;  // judged at its first copy
      if (count != 1 && count != 2) continue;
      const auto copies_of = [&](std::uint8_t rank) {
        return static_cast<int>(std::count(non_trumps.begin(), non_trumps.end(),
                                           Card::from_index(rank, ace.suit_index())));
      };
      lead_ace(ace, count, copies_of(RANK_K), copies_of(RANK_Q));
      return;
    }
  }

  // 2-3. Plain tractor, then plain pair, strongest first. (Without two equal cards neither
  // search finds anything, whatever the order, so there is nothing to sort.)
  PlainPick plain = PlainPick::unsure;
  if (groups) {
    // Non-trumps without a card held twice hold no pair to find.
    plain = groups->holds_two_equal_non_trumps() ? plain_tractor_or_pair(non_trumps, judge, out)
                                                 : PlainPick::none;
  }
  if (plain == PlainPick::found) return;
  if (plain == PlainPick::unsure && holds_two_equal(non_trumps)) {
    const CardList plain_sorted = strongest_first(non_trumps, judge);
    if (try_tractor_then_pairs(plain_sorted, trump_suit, trump_rank, out)) return;
  }

  // 4. A plain high card (a king, once the aces are gone).
  for (Card c : non_trumps) {
    if (judge.value(c) >= 11) {
      out = {c};
      return;
    }
  }

  // 5. Trump tractor and pair, jokers left out. With groups the trumps are a run of the hand,
  // strongest first, the jokers at its head: the rest of it is the sorted list itself.
  if (groups) {
    const CardSpan trumps = groups->trumps(hand);
    std::size_t jokers = 0;
    while (jokers < trumps.size() && trumps[jokers].is_joker()) ++jokers;
    const CardSpan non_jokers = trumps.subspan(jokers);
    if (groups->holds_two_equal_trumps_past_jokers() &&
        try_tractor_then_pairs(non_jokers, trump_suit, trump_rank, out)) {
      return;
    }
  } else {
    const CardList non_jokers =
        filter(hand, [&](Card c) { return judge.trump(c) && !c.is_joker(); });
    if (holds_two_equal(non_jokers)) {
      const CardList sorted = strongest_first(non_jokers, judge);
      if (try_tractor_then_pairs(sorted, trump_suit, trump_rank, out)) return;
    }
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
    Cards flush_cards = get_cards_of_suit(hand, SUITS[s], trump_suit, trump_rank);
    const bool is_trump_suit = s == trump_suit.code();
    if ((is_trump_suit && flush_cards.size() == hand.size()) ||
        (!is_trump_suit && flush_cards.size() >= 3)) {
      out = std::move(flush_cards);
      return;
    }
  }

  // 7-8. The weakest tractor or pair of the whole hand, else the weakest card: the first of the
  // weakest strength in hand order, where the stable sort puts it.
  if (groups ? groups->holds_two_equal() : holds_two_equal(hand)) {
    const CardList full_sorted = weakest_first(hand, judge);
    if (try_tractor_then_pairs(full_sorted, trump_suit, trump_rank, out)) return;
  }
  if (hand.empty()) {
    out.clear();
    return;
  }
  Card weakest = hand.front();
  int weakest_value = judge.value(weakest);
  for (Card c : hand) {
    const int value = judge.value(c);
    if (value < weakest_value) {
      weakest = c;
      weakest_value = value;
    }
  }
  out = {weakest};
}

}  // namespace rulewright
