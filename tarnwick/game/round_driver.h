// The round driver: one single-player round on the round's own thread, from the shuffle (or a
// saved game's trick) to the records, through the table view, the seats and the round's pacer.
#pragma once

#include <tarnwick/game/round_pacer.h>
#include <tarnwick/game/round_seats.h>
#include <tarnwick/game/round_view.h>
#include <tarnwick/game/server_port.h>
#include <tarnwick/shell/app_state.h>

#include <rulewright/rules/card.h>

#include <cstdint>
#include <functional>

namespace tarnwick::game {

// What a round is played with.
struct RoundServices {
  shell::AppState& app;
  RoundView& view;
  HumanSeatFactory make_human_seat;
  AntiCalling anti_calling;
  // The server's health; blocking. Empty: the shell's probe of the site.
  std::function<bool()> is_connected;
  // Shuffles the deck in place. Empty: a uniform shuffle from a fresh random seed.
  std::function<void(rulewright::Cards&)> shuffle;
  // The time of a snapshot's id, in whole seconds since 1970. Empty: the system clock.
  std::function<std::int64_t()> unix_seconds;
  // The round's calls to the server. Null: it makes none.
  ServerPort* server = nullptr;
};

// Plays one round on the calling thread (never the GUI thread): a new deal when the round state
// holds no saved hands, else the resumed round. `rounds` has no effect: every call plays one.
// Returns when the round is over, has ended early, or has been stopped.
void play_game_with_gui(RoundServices& services, RoundPacer& pacer, int rounds = 1);

}  // namespace tarnwick::game
