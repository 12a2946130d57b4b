// The errors the card rules raise for input they cannot judge (a malformed card, an unknown
// suit or rank, a call outside an operation's contract). Nothing in the rules catches them.
#pragma once

#include <stdexcept>
#include <string>

namespace rulewright {

// Any input the rules refuse.
class RulesError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A card that is not a known (rank, suit) pair.
class InvalidCard : public RulesError {
 public:
  using RulesError::RulesError;
};

}  // namespace rulewright
