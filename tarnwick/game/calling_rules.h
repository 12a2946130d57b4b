// The rules of calling and anti-calling in a single-player deal: which calling cards a seat
// counts, when a computer seat calls, who is made host when nobody called, which calling buttons
// the user's cards open and close, and which seats may anti-call with what.
#pragma once

#include <tarnwick/shell/round_state.h>

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::game {

// The first dealing round in which a computer seat may call.
inline constexpr int FIRST_COMPUTER_CALL_ROUND = 5;
// A computer seat calls a suit of which it holds more than this many cards.
inline constexpr int CALL_SUIT_LENGTH = 5;

// A 7 counts under its suit, a joker under "BJ" or "RJ"; any other card counts nothing.
void count_calling_card(rulewright::CallingCardCounts& counts, rulewright::Card card);

// The suit a computer seat calls with its hand: the first plain suit, in key order, of which it
// holds exactly one 7 and more than five cards (the 7 among them).
std::optional<std::string> computer_call(const rulewright::PlayerRecord& seat);

// The host when nobody called: the first seat, in seat order, holding exactly one 7 of a plain
// suit, with the first such suit in key order. None when no seat does.
std::optional<std::pair<int, std::string>> assign_host(
    const std::array<const rulewright::PlayerRecord*, 4>& seats);

// What the user's cards do to the four suit buttons: one 7 of a suit opens its button (false:
// enabled), both close it (true: disabled), none leaves it alone.
std::array<std::optional<bool>, 4> calling_button_states(
    const rulewright::CallingCardCounts& counts);

// The seats, in `order`, that hold a calling-card key exactly twice, each with those keys in key
// order; seats without one are left out.
shell::AntiPlayerAbleList anti_able_list(
    const std::array<int, 4>& order, const std::array<const rulewright::PlayerRecord*, 4>& seats);

}  // namespace tarnwick::game
