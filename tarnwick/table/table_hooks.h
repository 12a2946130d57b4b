// Where a table meets what is built above it. Each table root is handed its own hooks by its
// owner (the application, from its single-player game and online table) and its operations
// call them (GUI thread). Every hook may stay empty: the operation then does without it.
#pragma once

#include <tarnwick/shell/sound_slot.h>
#include <tarnwick/table/table_commands.h>

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::table {

class GameScreen;

struct TableHooks {
  // The single-player round's reset: stops a running round and, once its thread has ended (the
  // GUI thread goes on meanwhile), resets the round's state, then runs `then` on the GUI thread.
  // The screen switch goes on in `then`.
  std::function<void(std::function<void()> then)> clear_game_state;
  // Shows the multiplayer screen (made the first time) or the single-player screen, sliding up or
  // down, and makes it the table's current screen; gives that screen's root.
  std::function<GameScreen*(bool multi_player)> show_table_screen;
  // Enters an online table: as host with the friends (user id to nickname) for a new table, or as
  // guest at `table_id`.
  std::function<void(std::optional<std::string> table_id, bool is_host,
                     const nlohmann::json& together_list)>
      on_enter_table;
  // The user asks to join `table_id`: the request goes to the server, and only its answer (or
  // the host's) may enter it.
  std::function<void(const std::string& table_id)> on_join_requested;
  // Plays an effect of the application's sounds.
  std::function<void(shell::SoundSlot slot)> play_sound;
  std::function<void(shell::SoundSlot slot)> stop_sound;
  std::function<void(shell::SoundSlot slot, bool on)> set_sound_loop;
  // Saves `snapshot` with its server record on a worker and gives the outcome on the GUI thread;
  // false when the save could not be started.
  std::function<bool(std::shared_ptr<const nlohmann::ordered_json> snapshot, SaveRecord record,
                     std::function<void(SaveOutcome)> done)>
      save_game;
  // The application's notice popup.
  std::function<void(const QString& title, const QString& message)> open_warning_popup;
};

}  // namespace tarnwick::table
