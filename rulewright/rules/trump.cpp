/*
 * Turns the texts of a trump suit and a trump rank into one-byte codes, and the suit code back
 * into its text. A suit text that fits nothing throws at construction, while such a rank text is
 * kept as UNKNOWN and throws only once index() is called. The constructors that take an optional
 * delegate to the string_view ones, or to the default one when there is no value.
 */
#include <rulewright/rules/trump.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/errors.h>

namespace rulewright {

TrumpSuit::TrumpSuit(std::string_view text) {
  // "TRUMP" names no card's suit, so as a trump suit it leaves only jokers and the trump rank.
  if (text.empty() || text == TRUMP) return;
  const int s = suit_index_of(text);
  if (s >= 0) {
    code_ = static_cast<std::uint8_t>(s);
  } else if (text == JOKERS[0]) {
    code_ = SUIT_BJ;
  } else if (text == JOKERS[1]) {
    code_ = SUIT_RJ;
  } else {
    throw RulesError("not a trump suit: " + std::string(text));
  }
}

TrumpSuit::TrumpSuit(const std::optional<std::string>& text)
    : TrumpSuit(text ? TrumpSuit(std::string_view(*text)) : TrumpSuit()) {}

TrumpSuit::TrumpSuit(const std::optional<std::string_view>& text)
    : TrumpSuit(text ? TrumpSuit(*text) : TrumpSuit()) {}

std::optional<std::string_view> TrumpSuit::text() const {
  if (code_ == NONE) return std::nullopt;
  if (code_ == SUIT_BJ) return JOKERS[0];
  if (code_ == SUIT_RJ) return JOKERS[1];
  // The joker codes and NONE must be gone by here, since they would index past the four suits.
  return SUITS[code_];
}

TrumpRank::TrumpRank(std::string_view text) {
  const int r = rank_index_of(text);
  // A failed lookup leaves code_ at its default, UNKNOWN.
  if (r >= 0) code_ = static_cast<std::uint8_t>(r);
}

TrumpRank::TrumpRank(const std::optional<std::string>& text)
    : TrumpRank(text ? TrumpRank(std::string_view(*text)) : TrumpRank()) {}

std::uint8_t TrumpRank::index() const {
  if (code_ == UNKNOWN) throw RulesError("trump_rank is not a rank of RANKS");
  return code_;
}

}  // namespace rulewright
