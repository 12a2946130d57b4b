#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/table_save.h>
#include <tarnwick/app/table_wiring.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/trick_history.h>

namespace tarnwick::shell {

using table::GameScreen;

void wire_table(DunmereApp& app) {
  screens::TableHandlers& h = screens::table_handlers();
  h.calling_trump = [](GameScreen& root, QObject* b, int suit) { root.calling_trump(b, suit); };
  h.reselect_cards = [](GameScreen& root, QObject* b) { root.reselect_cards(b); };
  h.confirm_assign = [](GameScreen& root, QObject* b) { root.confirm_assign(b); };
  h.confirm_play = [](GameScreen& root, QObject* b) { root.confirm_play(b); };
  h.save_game_state_local = [](QObject* b) { table::save_game_state_local(b); };
  h.show_trick_history = [](QObject* b) { table::show_trick_history(b); };
  h.auto_play_toggle = &table::auto_play_toggle;

  table::TableHooks& hooks = table::table_hooks();
  hooks.show_table_screen = [&app](bool multi) {
    app.show_table_screen(multi);
    return app.shown_table().root();
  };
  hooks.play_sound = [&app](SoundSlot slot) { app.sounds().play(slot); };
  hooks.stop_sound = [&app](SoundSlot slot) { app.sounds().stop(slot); };
  hooks.set_sound_loop = [&app](SoundSlot slot, bool on) { app.sounds().set_loop(slot, on); };
  hooks.open_warning_popup = [](const QString& title, const QString& message) {
    settings::open_warning_popup(title, message);
  };
  hooks.save_game = &save_game_on_worker;
}

void unwire_table() {
  screens::TableHandlers& h = screens::table_handlers();
  h.calling_trump = nullptr;
  h.reselect_cards = nullptr;
  h.confirm_assign = nullptr;
  h.confirm_play = nullptr;
  h.save_game_state_local = nullptr;
  h.show_trick_history = nullptr;
  h.auto_play_toggle = nullptr;
  table::TableHooks& hooks = table::table_hooks();
  hooks.show_table_screen = nullptr;
  hooks.play_sound = nullptr;
  hooks.stop_sound = nullptr;
  hooks.set_sound_loop = nullptr;
  hooks.open_warning_popup = nullptr;
  hooks.save_game = nullptr;
}

}  // namespace tarnwick::shell
