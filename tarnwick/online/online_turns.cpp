/*
 * Checks and prepares the cards of the user's turns by comparing how many copies of each card two
 * lists hold. A burial passes burial_refusal before burial_command builds what is sent, and both
 * derive the called card through called_card. Nothing is kept between calls, so each answer rests
 * on the arguments alone.
 */
#include <tarnwick/online/online_turns.h>

#include <rulewright/rules/card.h>

#include <algorithm>
#include <array>

namespace tarnwick::online {

namespace {

std::array<int, rulewright::DISTINCT_CARDS> card_counts(const rulewright::Cards& cards) {
  std::array<int, rulewright::DISTINCT_CARDS> counts{};
  for (const rulewright::Card c : cards) ++counts[c.ordinal()];
  return counts;
}

// None also for a called joker, which has no suit to pair with the lead rank; the called-card
// rules then do not apply.
std::optional<rulewright::Card> called_card(const std::optional<TrumpName>& called_suit) {
  if (!called_suit || !called_suit->is_suit()) return std::nullopt;
  return rulewright::Card(rulewright::LEAD_RANK, called_suit->text());
}

}  // namespace

bool holds_all(const rulewright::Cards& hand, const rulewright::Cards& cards) {
  const auto held = card_counts(hand);
  const auto wanted = card_counts(cards);
  // Two copies wanted against one held compares 2 <= 1 and refuses. An empty `cards` passes with
  // any hand.
  return std::equal(wanted.begin(), wanted.end(), held.begin(), std::less_equal<>());
}

rulewright::Cards without(rulewright::Cards hand, const rulewright::Cards& cards) {
  for (const rulewright::Card c : cards) {
    const auto it = std::find(hand.begin(), hand.end(), c);
    if (it != hand.end()) hand.erase(it);
  }
  return hand;
}

std::optional<std::string> burial_refusal(const rulewright::Cards& hand,
                                          const rulewright::Cards& buried,
                                          const std::optional<TrumpName>& called_suit) {
  if (buried.size() != BOTTOM_SIZE) return "a burial is eight cards";
  if (!holds_all(hand, buried)) return "the buried cards are not all in the hand";
  const auto called = called_card(called_suit);
  // One called card may be buried; only the pair is refused.
  if (called && std::count(buried.begin(), buried.end(), *called) == 2)
    return "both called cards cannot go to the bottom";
  return std::nullopt;
}

BurialCommand burial_command(bool is_baguo, const rulewright::Cards& buried,
                             const std::optional<TrumpName>& called_suit,
                             CallingCounts calling_card_counts) {
  BurialCommand command{false, calling_card_counts};
  const auto called = called_card(called_suit);
  if (!is_baguo || !called || std::find(buried.begin(), buried.end(), *called) == buried.end())
    return command;
  command.is_baguo = true;
  auto& count = command.calling_card_counts[static_cast<std::size_t>(called->suit_index())];
  // A count of 2 becomes 1; an unset count reads as 0 and stays 0 instead of falling to -1.
  count = std::max(0, count.value_or(0) - 1);
  return command;
}

}  // namespace tarnwick::online
