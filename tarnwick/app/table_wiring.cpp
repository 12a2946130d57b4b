/*
 * Joins the table code to the application from both sides: one function fills the button handlers
 * with calls on the screen they are given, the other returns hooks that pass a table's requests on
 * to the application. The handlers capture nothing, while the hooks made from lambdas hold the
 * application by reference.
 */
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/table_save.h>
#include <tarnwick/app/table_wiring.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/trick_history.h>

namespace tarnwick::app {

using table::GameScreen;

void add_table_commands(screens::TableHandlers& h) {
  h.calling_trump = [](GameScreen& root, QObject* b, int suit) { root.calling_trump(b, suit); };
  h.reselect_cards = [](GameScreen& root, QObject* b) { root.reselect_cards(b); };
  h.confirm_assign = [](GameScreen& root, QObject* b) { root.confirm_assign(b); };
  h.confirm_play = [](GameScreen& root, QObject* b) { root.confirm_play(b); };
  h.save_game_state_local = [](GameScreen& root, QObject*) { table::save_game_state_local(root); };
  h.show_trick_history = [](GameScreen& root, QObject*) { table::show_trick_history(root); };
  h.auto_play_toggle = &table::auto_play_toggle;
}

// The lambdas refer to app itself, so it has to outlive the returned hooks and every copy of them.
table::TableHooks app_table_hooks(DunmereApp& app) {
  table::TableHooks hooks;
  hooks.show_table_screen = [&app](bool multi) {
    app.show_table_screen(multi);
    // Read after the switch, so the caller gets the root of the table now shown and not of the one
    // before.
    return app.shown_table().root();
  };
  hooks.play_sound = [&app](shell::SoundSlot slot) { app.sounds().play(slot); };
  hooks.stop_sound = [&app](shell::SoundSlot slot) { app.sounds().stop(slot); };
  hooks.set_sound_loop = [&app](shell::SoundSlot slot, bool on) {
    app.sounds().set_loop(slot, on);
  };
  hooks.open_warning_popup = [&app](const QString& title, const QString& message) {
    // The shown table is looked up when the popup opens, not when the hooks are made, so the popup
    // follows a change of table.
    settings::open_warning_popup(app.state(), &app.shown_table(), title, message);
  };
  hooks.save_game = &save_game_on_worker;
  return hooks;
}

}  // namespace tarnwick::app
