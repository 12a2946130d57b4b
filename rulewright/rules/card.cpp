/*
 * Converts between the texts of a card and its two index bytes, searching RANKS and SUITS for a
 * match and handling the jokers, which those two tables leave out, before either is used.
 */
#include <rulewright/rules/card.h>

#include <rulewright/rules/errors.h>

#include <tarnlog/text_form.h>

#include <algorithm>

namespace rulewright {

int rank_index_of(std::string_view rank) {
  for (std::size_t i = 0; i < RANKS.size(); ++i) {
    if (RANKS[i] == rank) return static_cast<int>(i);
  }
  return -1;
}

int suit_index_of(std::string_view suit) {
  for (std::size_t i = 0; i < SUITS.size(); ++i) {
    if (SUITS[i] == suit) return static_cast<int>(i);
  }
  return -1;
}

Card::Card(std::string_view rank, std::string_view suit) {
  if (rank == JOKERS[0] || rank == JOKERS[1]) {
    if (suit != rank) {
      throw InvalidCard("a joker's suit must repeat its rank: (" + std::string(rank) + ", " +
                        std::string(suit) + ")");
    }
    *this = rank == JOKERS[0] ? SMALL_JOKER : BIG_JOKER;
    return;
  }
  const int r = rank_index_of(rank);
  const int s = suit_index_of(suit);
  if (r < 0 || s < 0) {
    throw InvalidCard("not a card: (" + std::string(rank) + ", " + std::string(suit) + ")");
  }
  // Narrowed only after the check above, because -1 would turn into 255 as a byte. ("10", "♥") is
  // stored as 8 and 1.
  rank_ = static_cast<std::uint8_t>(r);
  suit_ = static_cast<std::uint8_t>(s);
}

std::string_view Card::rank() const {
  if (rank_ == RANK_BJ) return JOKERS[0];
  if (rank_ == RANK_RJ) return JOKERS[1];
  // Both joker ranks have returned by now, so an index of 0 to 12 is left. from_index checks
  // nothing, so its callers must keep to that range for this read to stay inside RANKS.
  return RANKS[rank_];
}

std::string_view Card::suit() const {
  if (suit_ == SUIT_BJ) return JOKERS[0];
  if (suit_ == SUIT_RJ) return JOKERS[1];
  return SUITS[suit_];
}

void append_repr(std::string& out, const Card& card) {
  out.push_back('(');
  tarnlog::append_quoted(out, card.rank());
  out.append(", ");
  tarnlog::append_quoted(out, card.suit());
  out.push_back(')');
}

bool holds(const Cards& cards, Card card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace rulewright
