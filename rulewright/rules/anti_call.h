// Whether a player may counter the standing trump call, and with which options.
#pragma once

#include <rulewright/rules/card.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rulewright {

// The ANTI_CALL_SUIT_VALUE of an option; throws RulesError for an unknown key.
int anti_call_suit_value(std::string_view option);

struct AntiCallResult {
  bool able_anti_call = false;
  std::vector<std::string> anti_call_suits;  // in the order examined
};

// Candidates by value, lowest first: the human (is_user) is offered every option that outranks
// the standing call; a computer player the first its hand supports (a joker option with 4
// potential trumps, a suit with 7). Throws RulesError for an option that is not a key.
AntiCallResult check_anti_call(const std::vector<std::string>& anti_suits, const Cards& hand,
                               std::optional<std::string_view> anti_called_trump = std::nullopt,
                               bool is_user = false);

}  // namespace rulewright
