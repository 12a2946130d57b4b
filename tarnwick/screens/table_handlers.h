// The handlers a table screen's buttons call. Each screen is handed its own set when it is built
// and its buttons bind to that set, so two screens never share or overwrite each other's
// commands. An empty handler makes a release do nothing. GUI thread.
#pragma once

#include <tarnwick/table/game_screen.h>

#include <QObject>

#include <functional>

namespace tarnwick::screens {

struct TableHandlers {
  // `instance` is the released button.
  using Command = std::function<void(QObject* instance)>;
  // The screen's own commands, given the root of the screen whose button was released.
  using RootCommand = std::function<void(table::GameScreen& root, QObject* instance)>;
  Command open_help_popup;
  Command initialize_friend_panel;
  Command start_new_game;
  Command load_game;
  RootCommand save_game_state_local;
  Command open_settings_popup;
  RootCommand show_trick_history;
  Command change_gui_language;
  Command open_login_popup;
  Command initialize_dashboard;
  Command start_new_game_multiplayer;
  Command open_chat_popup;
  Command on_leave_table;
  RootCommand auto_play_toggle;
  // The calling buttons: suit_ind 0 to 5 in the order ♠ ♥ ♣ ♦ BJ RJ.
  std::function<void(table::GameScreen& root, QObject* instance, int suit_ind)> calling_trump;
  RootCommand reselect_cards;
  RootCommand confirm_assign;
  RootCommand confirm_play;
};

// Binds the button's release, debounced by `seconds`, to `handler`.
void bind_command(QObject* button, TableHandlers::Command handler, double seconds);
// The same for a command of `root`, which holds the button.
void bind_root_command(QObject* button, table::GameScreen& root, TableHandlers::RootCommand handler,
                       double seconds);

}  // namespace tarnwick::screens
