/*
 * Builds a deck in a fixed order and turns lists of text pairs into cards. Both freeze_cards
 * overloads check the length of the whole list first, then parse each entry and count its copies
 * in a table local to the call. The first bad entry ends the call with InvalidCard, so a partial
 * list is never returned. Positions in the messages count from 0.
 */
#include <rulewright/rules/deck.h>

#include <rulewright/rules/errors.h>

#include <array>
#include <string>

namespace rulewright {

Cards create_deck(int num_decks) {
  if (num_decks < 0) throw RulesError("create_deck: num_decks must not be negative");
  const auto n = static_cast<std::size_t>(num_decks);
  // Sized once and then fully overwritten: two packs take 4 * 13 * 2 = 104 suited cards and 4
  // jokers, which is 108.
  Cards deck(n * 54);
  std::size_t at = 0;
  for (std::uint8_t s = 0; s < SUITS.size(); ++s) {
    for (std::uint8_t r = 0; r < RANKS.size(); ++r) {
      for (std::size_t i = 0; i < n; ++i) deck[at++] = Card::from_index(r, s);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    deck[at++] = SMALL_JOKER;
    deck[at++] = BIG_JOKER;
  }
  return deck;
}

namespace {

constexpr std::size_t PACKS = 2;

Card freeze_one(std::string_view rank, std::string_view suit, std::size_t position) {
  try {
    return Card(rank, suit);
  } catch (const InvalidCard& e) {
    // The constructor knows only the two texts, so the position is put in front of its message
    // here.
    throw InvalidCard("card " + std::to_string(position) + ": " + e.what());
  }
}

void check_list_size(std::size_t size) {
  if (size > PACKS * 54) {
    throw InvalidCard("a list of " + std::to_string(size) + " cards: two packs hold " +
                      std::to_string(PACKS * 54));
  }
}

// Adds the card to the list unless two packs could not hold it once more.
void add_counted(Cards& out, std::array<std::size_t, DISTINCT_CARDS>& copies, Card card,
                 std::size_t position) {
  // Counted before the test, so the third copy is the one that throws and the one whose position
  // is named.
  if (++copies[card.ordinal()] > PACKS) {
    throw InvalidCard("card " + std::to_string(position) + ": (" + std::string(card.rank()) + ", " +
                      std::string(card.suit()) + ") more than twice");
  }
  out.push_back(card);
}

}  // namespace

Cards freeze_cards(const std::vector<std::vector<std::string>>& cards) {
  // Comes before the reserve, so an oversized list is refused before memory is set aside for it.
  check_list_size(cards.size());
  Cards out;
  out.reserve(cards.size());
  std::array<std::size_t, DISTINCT_CARDS> copies{};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Must precede the reads of elements 0 and 1 below, which are unchecked.
    if (cards[i].size() != 2) {
      throw InvalidCard("card " + std::to_string(i) + ": expected two texts, got " +
                        std::to_string(cards[i].size()));
    }
    add_counted(out, copies, freeze_one(cards[i][0], cards[i][1], i), i);
  }
  return out;
}

Cards freeze_cards(const std::vector<std::pair<std::string, std::string>>& cards) {
  check_list_size(cards.size());
  Cards out;
  out.reserve(cards.size());
  std::array<std::size_t, DISTINCT_CARDS> copies{};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    add_counted(out, copies, freeze_one(cards[i].first, cards[i].second, i), i);
  }
  return out;
}

}  // namespace rulewright
