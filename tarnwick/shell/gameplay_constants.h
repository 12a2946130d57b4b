// The game's fixed numbers and the tunable values the server may change, with their values before
// the server's game parameters arrive.
#pragma once

#include <string>

namespace tarnwick::shell {

inline constexpr int NUM_DECKS = 2;
inline constexpr int NUM_DEAL_ROUNDS = 25;
inline constexpr int REGISTER_REMINDER_ROUNDS = 2;
inline constexpr double DEAL_WAIT_TIME = 0.2;
inline constexpr const char* SOUND_FILE_EXT = ".ogg";

// Taken from the server's "game" section by set_game_parameters once the user is signed in.
struct Tunables {
  int BASE_LEVEL_EXP = 200;
  int EXP_BONUS = 0;
  int EXP_ADDITIONAL_MAX = 1000;
  int NUM_TRICKS_TO_SHOW = 0;
  int num_tricks_chosen = 0;
  int MAX_LOAD_COUNT = 1;
  bool operator==(const Tunables&) const = default;
};

// Counters and flags of the run that the single-player game and the sign-in change.
struct SessionState {
  int num_rounds_played = 0;
  int register_reminder_count = 0;
  bool IS_LOGGED_IN = false;
  std::string LOGGED_IN_METHOD = "pass";  // "pass" or "oauth"
  bool operator==(const SessionState&) const = default;
};

}  // namespace tarnwick::shell
