// The replay of past tricks on the table: each play of each finished trick in turn, one a second,
// each trick cleared after its last play, then the plays of the trick in progress, with a notice
// in the message line at the start and at the end. It paces itself on the caller's thread (never
// the GUI thread) and draws through the control's table.
#pragma once

#include <tarnwick/game/round_control.h>

#include <rulewright/rules/trick.h>

#include <optional>
#include <vector>

namespace tarnwick::game {

inline constexpr double REPLAY_PLAY_SECONDS = 1.0;

// False when the control's stop ended it early (the trick boxes are then cleared and the closing
// notice is not shown). Nothing at all for no tricks and no trick in progress.
bool replay_tricks(const std::vector<rulewright::Trick>& trick_history,
                   const std::optional<rulewright::Trick>& trick_in_progress,
                   const RoundControl& control);

}  // namespace tarnwick::game
