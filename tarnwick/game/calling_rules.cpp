/*
 * Derives calling and anti-calling rights from the calling-card counts kept with each seat.
 * count_calling_card raises the counts as cards reach a seat; the other functions only read them,
 * taking a count of 1 as the right to call and 2 as the right to anti-call. Nothing is stored
 * here, so the answers are only as current as the counts passed in.
 */
#include <tarnwick/game/calling_rules.h>

#include <algorithm>

namespace tarnwick::game {

using rulewright::CallingCardCounts;

void count_calling_card(CallingCardCounts& counts, rulewright::Card card) {
  if (card.is_joker() || card.rank() == "7") ++counts[card.suit()];
}

namespace {

// Keeps the joker keys, which are counted too, from being offered as a called suit.
bool is_plain_suit(std::string_view key) {
  return std::find(rulewright::SUITS.begin(), rulewright::SUITS.end(), key) !=
         rulewright::SUITS.end();
}

}  // namespace

std::optional<std::string> computer_call(const rulewright::PlayerRecord& seat) {
  for (std::string_view key : CallingCardCounts::KEYS) {
    if (!is_plain_suit(key) || seat.calling_card_counts[key] != 1) continue;
    const auto num_cards = std::count_if(seat.hand.begin(), seat.hand.end(),
                                         [key](rulewright::Card c) { return c.suit() == key; });
    // The comparison is strict: a 7 with four more of its suit makes 5 and gives no call, with
    // five more it makes 6 and does.
    if (num_cards > CALL_SUIT_LENGTH) return std::string(key);
  }
  return std::nullopt;
}

std::optional<std::pair<int, std::string>> assign_host(
    const std::array<const rulewright::PlayerRecord*, 4>& seats) {
  for (const rulewright::PlayerRecord* seat : seats) {
    // Seats form the outer loop, so an earlier seat wins even if its suit comes later in key
    // order.
    for (std::string_view key : CallingCardCounts::KEYS) {
      if (is_plain_suit(key) && seat->calling_card_counts[key] == 1)
        return std::pair{seat->player_id, std::string(key)};
    }
  }
  return std::nullopt;
}

std::array<std::optional<bool>, 4> calling_button_states(const CallingCardCounts& counts) {
  std::array<std::optional<bool>, 4> states{};
  for (std::size_t k = 0; k < rulewright::SUITS.size(); ++k) {
    // Counts of 1, 0, 2, 0 give false, no value, true, no value.
    const int count = counts.at(k);
    if (count == 1) states[k] = false;
    if (count == 2) states[k] = true;
  }
  return states;
}

shell::AntiPlayerAbleList anti_able_list(
    const std::array<int, 4>& order, const std::array<const rulewright::PlayerRecord*, 4>& seats) {
  shell::AntiPlayerAbleList able;
  for (int seat : order) {
    std::vector<std::string> keys;
    for (std::string_view key : CallingCardCounts::KEYS) {
      if (seats.at(static_cast<std::size_t>(seat))->calling_card_counts[key] == 2)
        keys.emplace_back(key);
    }
    if (!keys.empty()) able.set(seat, std::move(keys));
  }
  return able;
}

}  // namespace tarnwick::game
