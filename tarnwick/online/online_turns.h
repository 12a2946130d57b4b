// The pure decisions of the human's online turns: which cards a burial or a play may hold, and
// what the burial command carries.
#pragma once

#include <tarnwick/online/event_records.h>

#include <rulewright/rules/card.h>

#include <optional>
#include <string>

namespace tarnwick::online {

inline constexpr std::size_t BOTTOM_SIZE = 8;
// What the server gives the user to decide a play before it plays for the user.
inline constexpr int PLAY_TIME_LIMIT_SECONDS = 60;

// True when `hand` holds every card of `cards`, a card held twice counted twice.
bool holds_all(const rulewright::Cards& hand, const rulewright::Cards& cards);
// `hand` with one copy of each card of `cards` taken out; a card the hand lacks is passed over.
rulewright::Cards without(rulewright::Cards hand, const rulewright::Cards& cards);

// Why the burial of `buried` from `hand` cannot be sent, or none: it must be eight cards of the
// hand, and not both cards of the trump rank in the called suit.
std::optional<std::string> burial_refusal(const rulewright::Cards& hand,
                                          const rulewright::Cards& buried,
                                          const std::optional<TrumpName>& called_suit);

struct BurialCommand {
  bool is_baguo = false;
  CallingCounts calling_card_counts;
  bool operator==(const BurialCommand&) const = default;
};

// A baguo round stays one only when the called card is among the buried cards, and the called
// suit's count then drops by one.
BurialCommand burial_command(bool is_baguo, const rulewright::Cards& buried,
                             const std::optional<TrumpName>& called_suit,
                             CallingCounts calling_card_counts);

}  // namespace tarnwick::online
