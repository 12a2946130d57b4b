/*
 * Turns text keys into array positions for the two small tables of a player record, and writes
 * those tables as dictionary-like log text. The text operators look the key up first, so an
 * unknown key throws RulesError before an array is touched. The log writers walk by position
 * instead, so entries come out in table order.
 */
#include <rulewright/bot/player_record.h>

#include <rulewright/rules/errors.h>

#include <tarnlog/text_form.h>

#include <algorithm>

namespace rulewright {

namespace {

// The distance from the start of KEYS is the position in counts_, so the third key gives 2.
std::size_t key_index(std::string_view key) {
  const auto& keys = CallingCardCounts::KEYS;
  const auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) throw RulesError("not a calling-card key: " + std::string(key));
  return static_cast<std::size_t>(it - keys.begin());
}

std::size_t suit_position(std::string_view suit) {
  const int index = suit_index_of(suit);
  // Must come before the cast, which would turn a negative index into a huge position.
  if (index < 0) throw RulesError("not a suit: " + std::string(suit));
  return static_cast<std::size_t>(index);
}

}  // namespace

int& CallingCardCounts::operator[](std::string_view key) { return counts_[key_index(key)]; }
int CallingCardCounts::operator[](std::string_view key) const { return counts_[key_index(key)]; }

std::vector<int>& SuitEmptyPlayers::operator[](std::string_view suit) {
  return seats_[suit_position(suit)];
}
const std::vector<int>& SuitEmptyPlayers::operator[](std::string_view suit) const {
  return seats_[suit_position(suit)];
}

void append_repr(std::string& out, const CallingCardCounts& counts) {
  out.push_back('{');
  for (std::size_t i = 0; i < CallingCardCounts::KEYS.size(); ++i) {
    if (i) out.append(", ");
    tarnlog::append_quoted(out, CallingCardCounts::KEYS[i]);
    out.append(": ");
    out.append(std::to_string(counts.at(i)));
  }
  out.push_back('}');
}

void append_repr(std::string& out, const SuitEmptyPlayers& empty) {
  out.push_back('{');
  for (std::size_t i = 0; i < SUITS.size(); ++i) {
    if (i) out.append(", ");
    tarnlog::append_quoted(out, SUITS[i]);
    out.append(": ");
    out.append(tarnlog::repr(empty.at(i)));
  }
  out.push_back('}');
}

}  // namespace rulewright
