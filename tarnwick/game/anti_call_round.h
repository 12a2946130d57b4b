// One round of anti-calls after the host's burial, on the round's thread: the seats that hold a
// pair of calling cards are asked in order; the user decides through the calling buttons within
// 30 seconds and buries through the assign button, a computer seat by a fixed rule. Each anti-call
// makes its suit or joker the trump, and the anti-caller takes up the bottom and buries 8 cards.
#pragma once

#include <tarnwick/game/round_control.h>

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>

#include <optional>
#include <vector>

namespace tarnwick::game {

// The seats of a round by player number; entry 0 is the human seat (the round state's
// human_player). Not owned.
using Seats = std::vector<rulewright::PlayerRecord*>;

struct AntiCallOutcome {
  Seats bots;
  rulewright::Cards bottom;  // a copy of the bottom as the round left it
};

inline constexpr int ANTI_CALL_THINKING_SECONDS = 30;

// Round 1 skips the host; every round skips the seat of the latest anti-call. No value when no
// call stands, or when the stop ended the round on the way (the round must then end: its state
// is that of an anti-call cut short).
std::optional<AntiCallOutcome> anti_calling(const Seats& bots, int host_player, int round,
                                            const RoundControl& control);

}  // namespace tarnwick::game
