#include <rulewright/rules/deck.h>

#include <rulewright/rules/errors.h>

#include <string>

namespace rulewright {

Cards create_deck(int num_decks) {
  if (num_decks < 0) throw RulesError("create_deck: num_decks must not be negative");
  const auto n = static_cast<std::size_t>(num_decks);
  Cards deck;
  deck.reserve(n * 54);
  for (std::uint8_t s = 0; s < SUITS.size(); ++s) {
    for (std::uint8_t r = 0; r < RANKS.size(); ++r) {
      deck.insert(deck.end(), n, Card::from_index(r, s));
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    deck.push_back(SMALL_JOKER);
    deck.push_back(BIG_JOKER);
  }
  return deck;
}

namespace {
Card freeze_one(std::string_view rank, std::string_view suit, std::size_t position) {
  try {
    return Card(rank, suit);
  } catch (const InvalidCard& e) {
    throw InvalidCard("card " + std::to_string(position) + ": " + e.what());
  }
}
}  // namespace

Cards freeze_cards(const std::vector<std::vector<std::string>>& cards) {
  Cards out;
  out.reserve(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i].size() != 2) {
      throw InvalidCard("card " + std::to_string(i) + ": expected two texts, got " +
                        std::to_string(cards[i].size()));
    }
    out.push_back(freeze_one(cards[i][0], cards[i][1], i));
  }
  return out;
}

Cards freeze_cards(const std::vector<std::pair<std::string, std::string>>& cards) {
  Cards out;
  out.reserve(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    out.push_back(freeze_one(cards[i].first, cards[i].second, i));
  }
  return out;
}

}  // namespace rulewright
