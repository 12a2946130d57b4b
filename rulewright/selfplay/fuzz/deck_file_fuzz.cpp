// A deck file as the self-play command reads it: whole, and line by line. Nothing may crash or
// throw but a DeckFileError; both readings agree; every deck read is the 108 cards of two packs,
// each card exactly twice; and each deck's line form reads back as the same deck.
#include <fuzz/fuzz_check.h>
#include <rulewright/selfplay/deck_file.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fuzz::require;
using rulewright::Cards;
using rulewright::selfplay::DeckFileError;

std::optional<Cards> deck_of(const std::string& line) {
  try {
    return rulewright::selfplay::parse_deck_line(line);
  } catch (const DeckFileError&) {
    return std::nullopt;
  }
}

bool blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

void check_two_packs(const Cards& deck) {
  require(deck.size() == 108, "a deck holds 108 cards");
  std::array<int, rulewright::DISTINCT_CARDS> copies{};
  for (const auto card : deck) ++copies[card.ordinal()];
  require(std::all_of(copies.begin(), copies.end(), [](int n) { return n == 2; }),
          "a deck holds every card twice");
  require(deck_of(rulewright::selfplay::deck_line(deck)) == deck,
          "a deck's line reads back as the same deck");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::optional<std::vector<Cards>> whole;
  try {
    std::istringstream in(text);
    whole = rulewright::selfplay::read_decks(in);
  } catch (const DeckFileError&) {
  }

  std::vector<Cards> by_line;
  bool refused = false;
  std::istringstream in(text);
  for (std::string line; !refused && std::getline(in, line);) {
    if (blank(line)) continue;
    if (auto deck = deck_of(line)) {
      check_two_packs(*deck);
      by_line.push_back(std::move(*deck));
    } else {
      refused = true;
    }
  }
  require(whole.has_value() != (refused || by_line.empty()),
          "the file is refused exactly when one of its lines is, or it holds no deck");
  if (whole) require(*whole == by_line, "the file reads as its lines");
  return 0;
}
