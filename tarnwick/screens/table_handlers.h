// The handlers the table's buttons call. The screens bind every button when they are built; the
// subsystems that own a command set its handler here (GUI thread), and until one is set a release
// does nothing. Each handler is looked up when the button is released.
#pragma once

#include <tarnwick/table/game_screen.h>

#include <QObject>

#include <functional>

namespace tarnwick::screens {

struct TableHandlers {
  // `instance` is the released button.
  using Command = std::function<void(QObject* instance)>;
  Command open_help_popup;
  Command initialize_friend_panel;
  Command start_new_game;
  Command load_game;
  Command save_game_state_local;
  Command open_settings_popup;
  Command show_trick_history;
  Command change_gui_language;
  Command open_login_popup;
  Command initialize_dashboard;
  Command start_new_game_multiplayer;
  Command open_chat_popup;
  Command on_leave_table;
  Command auto_play_toggle;
  // The calling buttons of `root`: suit_ind 0 to 5 in the order ♠ ♥ ♣ ♦ BJ RJ.
  std::function<void(table::GameScreen& root, QObject* instance, int suit_ind)> calling_trump;
  std::function<void(table::GameScreen& root, QObject* instance, int suit_ind)> calling_trump_multi;
  // The root's own commands, given the root of the screen whose button was released.
  std::function<void(table::GameScreen& root, QObject* instance)> reselect_cards;
  std::function<void(table::GameScreen& root, QObject* instance)> confirm_assign;
  std::function<void(table::GameScreen& root, QObject* instance)> confirm_play;
};

TableHandlers& table_handlers();

// Binds the button's release, debounced by `seconds`, to the handler held in `member`.
void bind_command(QObject* button, TableHandlers::Command TableHandlers::*member, double seconds);

}  // namespace tarnwick::screens
