// Card strength, effective suit, points and the display order of a hand under a trump: the
// judgements every other rule states its comparisons, sorts and thresholds on.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <string_view>

namespace rulewright {

// Integer strength under the trump: plain cards 1..12, trumps 101..116 (13..15 when the trump
// was declared with a joker). Throws RulesError for a plain card when trump_rank is unknown.
int card_value(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// 5 for a "5", 10 for a "10" or a "K", else 0.
int point_value(Card card);

// A joker, a card of the trump rank, or a card of the trump suit.
bool is_trump(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// "TRUMP" for a trump, else the card's suit text.
std::string_view get_card_suit(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// Effective suit as a code: 0..3 for a plain suit (SUITS order), EFFECTIVE_TRUMP for trumps.
inline constexpr std::uint8_t EFFECTIVE_TRUMP = 4;
std::uint8_t effective_suit_code(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// The cards of one effective suit (a suit, "TRUMP", or the trump suit itself), strongest first,
// equal strengths in input order. Throws RulesError for any other suit text.
Cards get_cards_of_suit(const Cards& cards, std::string_view suit, TrumpSuit trump_suit,
                        TrumpRank trump_rank);

// (trump flag, suit order, negated strength): an ascending sort puts a hand in display order.
using SortKey = std::array<int, 3>;
SortKey card_sort_key(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// A new list: `cards` stably sorted by card_sort_key under the trump.
Cards sort_cards(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
