// The save and auto-play commands of the single-player screen's buttons.
#pragma once

#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>

namespace tarnwick::table {

class GameScreen;

// What a save did: stored (the file and the server's record), nothing (no connection), or
// nothing kept (the last good save is still the saved game).
enum class SaveOutcome { saved, no_connection, not_saved };

// The server's record of a save: the snapshot's id (none when missing or empty), a load count of
// 0, and the attacking side's points capped at 200.
struct SaveRecord {
  std::optional<std::string> game_state_id;
  long long load_count = 0;
  long long game_state_total_score = 0;
};
SaveRecord save_record(const nlohmann::ordered_json& snapshot, int total_attack_score);

// Saves the round's latest snapshot on a worker: the health check, the new file beside the last
// good one, the server's record, then the new file in the last good one's place; a failure at any
// step keeps the last good save, through the hooks of `root`. The user hears of every failure.
// `on_done` runs on the GUI thread with the outcome.
void save_game_state_local(GameScreen& root, std::function<void(SaveOutcome)> on_done = {});

// Flips auto play; the button (`instance`) shows what a press would switch to, and the history
// button of `root` is disabled while auto play is on.
void auto_play_toggle(GameScreen& root, QObject* instance);

}  // namespace tarnwick::table
