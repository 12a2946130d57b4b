// The card record and the constants of the game: two packs, ranks, suits, jokers, trump rank.
// A card is two bytes (rank index, suit index), compared, hashed and counted by value.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rulewright {

inline constexpr std::array<std::string_view, 13> RANKS = {"2", "3",  "4", "5", "6", "7", "8",
                                                           "9", "10", "J", "Q", "K", "A"};
inline constexpr std::array<std::string_view, 4> SUITS = {"♠", "♥", "♣", "♦"};
inline constexpr std::array<std::string_view, 2> JOKERS = {"BJ", "RJ"};
// Every name a call, an anti-call or a trump can take, in the calling order: the suits in SUITS
// order, then the jokers. TrumpSuit's code and the calling-card counts index it.
inline constexpr std::array<std::string_view, 6> CALLING_ORDER = {"♠", "♥", "♣", "♦", "BJ", "RJ"};
inline constexpr std::string_view LEAD_RANK = "7";
inline constexpr std::array<std::string_view, 2> POINT_CARDS = {"K", "10"};
// Precedence of an anti-call option; a counter-call needs a strictly higher value.
inline constexpr std::array<std::pair<std::string_view, int>, 6> ANTI_CALL_SUIT_VALUE = {
    {{"♠", 4}, {"♥", 3}, {"♣", 2}, {"♦", 1}, {"BJ", 5}, {"RJ", 6}}};
// The pseudo-suit of every trump.
inline constexpr std::string_view TRUMP = "TRUMP";

// Rank indexes: 0 ("2") to 12 ("A"), then the jokers. Suit indexes: 0 to 3 in SUITS order;
// a joker's suit holds the same text as its rank.
inline constexpr std::uint8_t RANK_BJ = 13;
inline constexpr std::uint8_t RANK_RJ = 14;
inline constexpr std::uint8_t SUIT_BJ = 4;
inline constexpr std::uint8_t SUIT_RJ = 5;

class Card {
 public:
  // Small joker; a default card exists only so containers can be sized.
  constexpr Card() = default;
  // From the two texts; throws InvalidCard unless rank is in RANKS and suit in SUITS, or the
  // card is ("BJ", "BJ") or ("RJ", "RJ").
  Card(std::string_view rank, std::string_view suit);

  // From indexes known to be valid (tables, deck); no check.
  static constexpr Card from_index(std::uint8_t rank_index, std::uint8_t suit_index) {
    Card c;
    c.rank_ = rank_index;
    c.suit_ = suit_index;
    return c;
  }

  std::string_view rank() const;
  std::string_view suit() const;
  constexpr std::uint8_t rank_index() const { return rank_; }
  constexpr std::uint8_t suit_index() const { return suit_; }
  constexpr bool is_joker() const { return rank_ >= RANK_BJ; }

  // A dense number 0..53 of the 54 distinct cards, for counting tables.
  constexpr std::size_t ordinal() const {
    return is_joker() ? 52u + (rank_ - RANK_BJ) : std::size_t{suit_} * 13u + rank_;
  }

  friend constexpr bool operator==(Card, Card) = default;
  // An arbitrary but fixed order (for ordered containers), not a strength.
  friend constexpr auto operator<=>(Card, Card) = default;

 private:
  std::uint8_t rank_ = RANK_BJ;
  std::uint8_t suit_ = SUIT_BJ;
};

inline constexpr std::size_t DISTINCT_CARDS = 54;

using Cards = std::vector<Card>;

// Whether the list holds the card (any copy of it).
bool holds(const Cards& cards, Card card);

inline constexpr Card SMALL_JOKER = Card::from_index(RANK_BJ, SUIT_BJ);
inline constexpr Card BIG_JOKER = Card::from_index(RANK_RJ, SUIT_RJ);

// Index of a rank text in RANKS, or -1.
int rank_index_of(std::string_view rank);
// Index of a suit text in SUITS, or -1.
int suit_index_of(std::string_view suit);

// The log form of a card: ('K', '♥').
void append_repr(std::string& out, const Card& card);

}  // namespace rulewright

template <>
struct std::hash<rulewright::Card> {
  std::size_t operator()(rulewright::Card c) const noexcept { return c.ordinal(); }
};
