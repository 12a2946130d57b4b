// The snapshot record of a single-player round: its 17 keys, built at the head of every trick,
// and read back from a saved game. A saved record is checked whole before anything uses it: every
// key of its type, four hands, two teams that cover the four seats, and the 108 cards of two packs
// accounted for across hands, bottom and finished tricks.
#pragma once

#include <tarnwick/shell/round_state.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::game {

using Snapshot = nlohmann::ordered_json;

// The keys, in their order.
inline constexpr std::array<const char*, 17> SNAPSHOT_KEYS = {
    "game_state_id",     "is_called",          "called_suit",   "host_player",
    "is_anti_called",    "anti_called_trump",  "bottom_cards",  "trump_rank",
    "trump_suit",        "saved_scores",       "saved_hands",   "saved_partners",
    "saved_teams",       "saved_trick_winner", "trick_history", "is_partner_revealed",
    "suit_empty_players"};

// "Tarn5-" + nickname + "-" + whole seconds since 1970.
std::string game_state_id(const std::string& nickname, std::int64_t unix_seconds);

// The record of the round as it stands at the head of a trick; every list is a copy.
Snapshot build_game_state(const shell::RoundState& round, const std::string& nickname,
                          std::int64_t unix_seconds);

// A saved round, as the load restores it.
struct SavedGame {
  std::string game_state_id;
  bool is_called = true;
  std::string called_suit;
  int host_player = 0;
  bool is_anti_called = false;
  std::optional<std::string> anti_called_trump;
  rulewright::Cards bottom_cards;
  std::string trump_rank;
  std::string trump_suit;
  std::array<int, 4> saved_scores{};
  std::array<rulewright::Cards, 4> saved_hands;
  std::array<std::vector<int>, 4> saved_partners;
  std::array<std::vector<int>, 2> saved_teams;
  int saved_trick_winner = 0;
  std::vector<rulewright::Trick> trick_history;
  bool is_partner_revealed = false;
  rulewright::SuitEmptyPlayers suit_empty_players;
};

// The saved round, or none (and the reason) when the record is not one this program can resume.
std::optional<SavedGame> read_saved_game(const Snapshot& record, std::string* problem = nullptr);

// Puts the saved round into the round state: the 16 values of the record and the attacking side's
// total the server kept with it.
void restore_saved_game(shell::RoundState& round, const SavedGame& saved, int total_attack_score);

}  // namespace tarnwick::game
