/*
 * Applies one play to the hand, the count and the voids that the caller passes by reference; the
 * functions keep no state of their own. A play goes through cut_to_count, then take_played_cards,
 * and the cards actually taken are what record_void and partner_reveal judge.
 */
#include <tarnwick/game/trick_rules.h>

#include <rulewright/rules/card_strength.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;

Cards cut_to_count(Cards played, std::optional<std::size_t>& expected_count, int player) {
  if (!expected_count) {
    expected_count = played.size();
    return played;
  }
  if (played.size() != *expected_count) {
    TARN_LOG_ERROR("Error: Player {} played {} cards, expected {}.", player, played.size(),
                   *expected_count);
    // The first cards are kept: KS QS JS against a count of 2 becomes KS QS.
    if (played.size() > *expected_count) played.resize(*expected_count);
  }
  return played;
}

Cards take_played_cards(Cards& hand, const Cards& played, int player) {
  Cards taken;
  taken.reserve(played.size());
  for (Card card : played) {
    const auto at = std::find(hand.begin(), hand.end(), card);
    if (at == hand.end()) {
      TARN_LOG_ERROR("Error: Player {} played {}, which its hand does not hold; it is left out.",
                     player, tarnlog::repr(card));
      continue;
    }
    // Erasing at once makes copies count: a hand with one KS gives up the first of two played and
    // refuses the second.
    hand.erase(at);
    taken.push_back(card);
  }
  return taken;
}

void record_void(rulewright::SuitEmptyPlayers& suit_empty_players, const rulewright::Trick& trick,
                 int player, const Cards& cards_played, rulewright::TrumpSuit trump_suit,
                 rulewright::TrumpRank trump_rank,
                 const std::vector<std::string>& non_trump_suits) {
  if (trick.empty() || trick.front().second.empty()) return;
  const std::string_view lead_suit =
      rulewright::get_card_suit(trick.front().second.front(), trump_suit, trump_rank);
  // A trump lead is no plain suit, so a follow to it records nothing.
  if (std::find(non_trump_suits.begin(), non_trump_suits.end(), lead_suit) == non_trump_suits.end())
    return;
  const int index = rulewright::suit_index_of(lead_suit);
  if (index < 0) return;
  auto& seats = suit_empty_players.at(static_cast<std::size_t>(index));
  for (Card card : cards_played) {
    // This compares the card's own suit, while the lead's suit takes trumps into account. With 7
    // as trump rank, a 7H on a plain heart lead is therefore no void.
    if (card.suit() != lead_suit && std::find(seats.begin(), seats.end(), player) == seats.end()) {
      seats.push_back(player);
      return;
    }
  }
}

PartnerReveal partner_reveal(const Cards& cards_played, Card called_card, int player,
                             int host_player, bool is_1v3, const Cards& hand_after_play) {
  const auto count = std::count(cards_played.begin(), cards_played.end(), called_card);
  // Tested before the seat is looked at, so it holds for the host as well.
  if (count == 2) return PartnerReveal::both_called_cards;
  if (count == 1 && player != host_player) return PartnerReveal::partner;
  // Only the host gets this far with one copy; a second copy still in hand means no reveal yet.
  if (count == 1 && is_1v3 &&
      std::find(hand_after_play.begin(), hand_after_play.end(), called_card) ==
          hand_after_play.end())
    return PartnerReveal::second_called_card;
  return PartnerReveal::none;
}

std::size_t num_tricks_to_replay(std::size_t finished, int num_tricks_chosen) {
  // A negative choice becomes 0 before the cast, which would otherwise turn it into a huge number
  // and show the whole history.
  const auto chosen = static_cast<std::size_t>(std::max(num_tricks_chosen, 0));
  return finished < chosen ? finished : chosen;
}

}  // namespace tarnwick::game
