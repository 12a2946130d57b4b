/*
 * Reads decks from text, one JSON array of cards per line, and writes a deck back in the same
 * form. read_decks hands each non-blank line to parse_deck_line, which checks the JSON, then the
 * shape of each pair, then the card names, and last the deck as a whole. A refusal comes out as
 * DeckFileError, to which read_decks adds the line number.
 */
#include <rulewright/selfplay/deck_file.h>

#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>
#include <tarnjson/json_limits.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rulewright::selfplay {

Cards parse_deck_line(const std::string& line) {
  tarnjson::JsonProblem problem;
  const auto parsed = tarnjson::read_json(line, tarnjson::DECK_LINE, &problem);
  // Has to come before the array check, which would otherwise report a line over a limit as not
  // being an array.
  if (!parsed && problem.broke_limit()) throw DeckFileError("refused: " + problem.reason);
  if (!parsed || !parsed->is_array()) throw DeckFileError("not a JSON array");
  const nlohmann::json& j = *parsed;
  std::vector<std::vector<std::string>> texts;
  for (const auto& item : j) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
      // The number of pairs accepted so far is the zero-based position of the bad one.
      throw DeckFileError("card " + std::to_string(texts.size()) +
                          " is not a [rank, suit] pair of texts");
    }
    texts.push_back({item[0].get<std::string>(), item[1].get<std::string>()});
  }
  Cards deck;
  try {
    deck = freeze_cards(texts);
  } catch (const RulesError& e) {
    throw DeckFileError(e.what());
  }
  // Sorted copies are compared so that any order passes but a missing or extra copy of a card does
  // not; deck itself keeps its dealt order.
  Cards sorted = deck;
  Cards full = create_deck();
  std::sort(sorted.begin(), sorted.end());
  std::sort(full.begin(), full.end());
  if (sorted != full) {
    throw DeckFileError("the cards are not the " + std::to_string(full.size()) +
                        " cards of two packs (got " + std::to_string(deck.size()) + ")");
  }
  return deck;
}

std::vector<Cards> read_decks(std::istream& in) {
  std::vector<Cards> decks;
  std::string line;
  // The number also advances over blank lines, so it matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); })) {
      continue;
    }
    try {
      decks.push_back(parse_deck_line(line));
    } catch (const DeckFileError& e) {
      throw DeckFileError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  // Otherwise the harness would play nothing and report success.
  if (decks.empty()) throw DeckFileError("the file holds no deck");
  return decks;
}

std::string deck_line(const Cards& deck) {
  nlohmann::json j = nlohmann::json::array();
  for (Card c : deck) j.push_back({std::string(c.rank()), std::string(c.suit())});
  return j.dump(-1, ' ', false);
}

}  // namespace rulewright::selfplay
