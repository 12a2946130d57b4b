// A short card notation for tests that a person can check by eye: "AS AS KS KS" is two A♠ and
// two K♠. Ranks 2-9, T or 10, J, Q, K, A; suits S H C D (♠ ♥ ♣ ♦); jokers BJ and RJ.
#pragma once

#include <rulewright/rules/card.h>

#include <string>
#include <string_view>

namespace testsupport {

// One card, e.g. "10D" or "BJ"; throws rulewright::InvalidCard for anything else.
rulewright::Card card(std::string_view token);
// Cards separated by blanks; an empty text is an empty list.
rulewright::Cards cards(std::string_view text);
// The notation of a list ("AS KH 10D BJ"), the inverse of cards().
std::string notation(const rulewright::Cards& cards);

}  // namespace testsupport
