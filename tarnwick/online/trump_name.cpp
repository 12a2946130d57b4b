/*
 * Turns texts into trump names and back through one table, CALLING_ORDER, so a name is stored as
 * just its place there.
 */
#include <tarnwick/online/trump_name.h>

#include <rulewright/rules/card.h>

#include <algorithm>

namespace tarnwick::online {

std::optional<TrumpName> TrumpName::of(std::string_view text) {
  const auto& order = rulewright::CALLING_ORDER;
  const auto it = std::find(order.begin(), order.end(), text);
  if (it == order.end()) return std::nullopt;
  // The distance from the start is the index: "♣" is third in the order, so it gives 2.
  return TrumpName(static_cast<std::uint8_t>(it - order.begin()));
}

std::string_view TrumpName::text() const { return rulewright::CALLING_ORDER[index_]; }

rulewright::TrumpSuit trump_suit_of(const std::optional<TrumpName>& name) {
  // The condition keeps an empty name from being read.
  return name ? rulewright::TrumpSuit(name->text()) : rulewright::NO_TRUMP_SUIT;
}

std::optional<std::string> text_of(const std::optional<TrumpName>& name) {
  if (!name) return std::nullopt;
  return name->str();
}

}  // namespace tarnwick::online
