/*
 * Saves a game in two places that have to agree: the snapshot is staged on disk, the server is
 * asked to record the save's id, and its answer decides whether the staged file is committed or
 * discarded. The steps run as one job handed to run_async, and the outcome goes to the caller's
 * callback.
 */
#include <tarnwick/app/table_save.h>

#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/health_probe.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace tarnwick::app {

namespace {

table::SaveOutcome save_now(const nlohmann::ordered_json& snapshot,
                            const table::SaveRecord& record) {
  shell::AppState& app = shell::app_state();
  // Checked before anything is staged, so an offline save leaves the storage untouched and is told
  // apart from one that failed.
  if (!app.send || !shell::is_connected(app.send, app.facts.endpoints.SITE_BASE_URL))
    return table::SaveOutcome::no_connection;
  if (!app.storage || app.api_client == nullptr) return table::SaveOutcome::not_saved;
  TARN_LOG_INFO("Saving game state locally");
  // The new save waits beside the last good one until the server has taken its id.
  try {
    app.storage->stage_game_state(snapshot);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The game cannot be saved: {}", e.what());
    return table::SaveOutcome::not_saved;
  }
  backendlink::GameStateUpdate update;
  update.game_state_id = record.game_state_id;
  update.load_count = record.load_count;
  update.game_state_total_score = record.game_state_total_score;
  try {
    if (app.api_client->update_game_state(update)) {
      app.storage->commit_staged_game_state();
      return table::SaveOutcome::saved;
    }
    app.storage->discard_staged_game_state();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The game cannot be saved: {}", e.what());
  }
  return table::SaveOutcome::not_saved;
}

}  // namespace

bool save_game_on_worker(std::shared_ptr<const nlohmann::ordered_json> snapshot,
                         table::SaveRecord record, std::function<void(table::SaveOutcome)> done) {
  if (!snapshot) return false;
  // The job holds its own share of the snapshot and a copy of the record, so neither depends on
  // the caller's objects while it runs. A null snapshot has returned false above, without a call
  // to done.
  return backendlink::run_async([snapshot, record] { return save_now(*snapshot, record); },
                                std::move(done));
}

}  // namespace tarnwick::app
