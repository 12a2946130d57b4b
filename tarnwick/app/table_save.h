// The single-player table's save as the application makes it: the health check, the new file
// beside the last good one, the server's record, then the new file in the last good one's place.
#pragma once

#include <tarnwick/table/table_commands.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace tarnwick::app {

// Runs the save on a worker and gives its outcome on the GUI thread; false when no worker took it.
bool save_game_on_worker(std::shared_ptr<const nlohmann::ordered_json> snapshot,
                         table::SaveRecord record, std::function<void(table::SaveOutcome)> done);

}  // namespace tarnwick::app
