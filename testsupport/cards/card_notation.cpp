/*
 * Translates between short card texts and card values through two letter tables, whose positions
 * serve as the indexes of suit and rank. Reading a list splits it at blanks and passes each piece
 * to the single-card reader, whose exception ends the whole list.
 */
#include <testsupport/cards/card_notation.h>

#include <rulewright/rules/errors.h>

namespace testsupport {

namespace {
constexpr std::string_view SUIT_LETTERS = "SHCD";
constexpr std::string_view RANK_LETTERS = "23456789TJQKA";
}  // namespace

rulewright::Card card(std::string_view token) {
  using rulewright::Card;
  if (token == "BJ") return rulewright::SMALL_JOKER;
  if (token == "RJ") return rulewright::BIG_JOKER;
  // The length check comes before substr() and back(), which need a character to work on.
  if (token.size() < 2) throw rulewright::InvalidCard("bad card notation: " + std::string(token));
  const std::string_view rank = token.substr(0, token.size() - 1);
  const auto suit = SUIT_LETTERS.find(token.back());
  std::size_t r = std::string_view::npos;
  if (rank == "10") {
    // Same index as T, so "10D" and "TD" read as one card.
    r = 8;
  } else if (rank.size() == 1) {
    r = RANK_LETTERS.find(rank[0]);
  }
  if (suit == std::string_view::npos || r == std::string_view::npos) {
    throw rulewright::InvalidCard("bad card notation: " + std::string(token));
  }
  return Card::from_index(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(suit));
}

rulewright::Cards cards(std::string_view text) {
  rulewright::Cards out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    auto end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(card(text.substr(start, end - start)));
    // The next round starts on the blank and skips it, along with repeated ones.
    pos = end;
  }
  return out;
}

std::string notation(const rulewright::Cards& list) {
  std::string out;
  for (const auto& c : list) {
    if (!out.empty()) out.push_back(' ');
    if (c.is_joker()) {
      out.append(c.rank());
      continue;
    }
    // Ten is written as "10" even if it was read as "T".
    out.append(c.rank_index() == 8 ? "10" : std::string(1, RANK_LETTERS[c.rank_index()]));
    out.push_back(SUIT_LETTERS[c.suit_index()]);
  }
  return out;
}

}  // namespace testsupport
