// Decks for replaying rounds: one JSON array of the 108 cards, as [rank, suit] pairs in dealt
// order, per line.
#pragma once

#include <rulewright/rules/card.h>

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rulewright::selfplay {

class DeckFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One deck from one line; throws DeckFileError unless it is a JSON array of two-text arrays
// naming exactly the cards of two packs.
Cards parse_deck_line(const std::string& line);
// Every non-blank line; errors name the line number. A file without a deck is an error too.
std::vector<Cards> read_decks(std::istream& in);
// The line form of a deck (the inverse of parse_deck_line).
std::string deck_line(const Cards& deck);

}  // namespace rulewright::selfplay
