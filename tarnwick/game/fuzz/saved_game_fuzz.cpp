// The saved game as the single-player load reads it: the file's text through the bounded reader,
// then the snapshot reader and its round checks. A record read is a state a round can reach (the
// 108 cards of two packs, four hands of one size, whole tricks, a trump the calls allow); restored
// into a round and built again at the head of the trick, it reads back as the same round.
#include <fuzz/fuzz_check.h>
#include <fuzz/log_to_nowhere.h>
#include <tarnjson/json_limits.h>
#include <tarnjson/read_json.h>
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/snapshot_checks.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

using fuzz::require;
using tarnwick::game::SavedGame;

bool same_round(const SavedGame& a, const SavedGame& b) {
  return a.is_called == b.is_called && a.called_suit == b.called_suit &&
         a.host_player == b.host_player && a.is_anti_called == b.is_anti_called &&
         a.anti_called_trump == b.anti_called_trump && a.bottom_cards == b.bottom_cards &&
         a.trump_rank == b.trump_rank && a.trump_suit == b.trump_suit &&
         a.saved_scores == b.saved_scores && a.saved_hands == b.saved_hands &&
         a.saved_partners == b.saved_partners && a.saved_teams == b.saved_teams &&
         a.saved_trick_winner == b.saved_trick_winner && a.trick_history == b.trick_history &&
         a.is_partner_revealed == b.is_partner_revealed &&
         a.suit_empty_players == b.suit_empty_players;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = tarnjson::read_ordered_json(text, tarnjson::SAVED_GAME);
  if (!record) return 0;
  std::string problem;
  const auto saved = tarnwick::game::read_saved_game(*record, &problem);
  require(saved.has_value() == problem.empty(), "a refusal gives its reason");
  if (!saved) return 0;
  require(!tarnwick::game::round_shape_problem(*saved), "a record read is a round's state");
  std::size_t cards = saved->bottom_cards.size();
  for (const auto& hand : saved->saved_hands) cards += hand.size();
  for (const auto& trick : saved->trick_history)
    for (const auto& play : trick) cards += play.second.size();
  require(cards == 108, "the record holds the 108 cards of two packs");

  tarnwick::shell::RoundState round;
  tarnwick::game::restore_saved_game(round, *saved, 0);
  const auto again =
      tarnwick::game::read_saved_game(tarnwick::game::build_game_state(round, "fuzz", 1), &problem);
  require(again && same_round(*saved, *again), "a round restored and saved again reads back");
  return 0;
}
