/*
 * Connects the single-player game to the application's sounds, table and state, and puts its
 * start, load and clear commands into the shared handler tables. Commands flow from those tables
 * into the game, and the game shows its rounds through the view built here. The lambdas hold
 * references to the application's state and sounds, so the application must outlive this object.
 */
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/human_player_seat.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/shell/dunmere_app.h>
#include <tarnwick/shell/single_player_wiring.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_hooks.h>

namespace tarnwick::shell {

SinglePlayerWiring::SinglePlayerWiring(DunmereApp& app) {
  AppState& state = app.state();
  Sounds& sounds = app.sounds();
  game::RoundSounds round_sounds{[&sounds](SoundSlot slot) { return sounds.loaded(slot); },
                                 [&sounds](SoundSlot slot) { sounds.play(slot); },
                                 [&sounds](SoundSlot slot) { sounds.stop(slot); },
                                 [&sounds](SoundSlot slot, bool on) { sounds.set_loop(slot, on); }};
  // The reminder's sign-in popup is the login button's own command, filled by sign-in.
  const auto open_login_popup = [] {
    // Looked up at each call, not when wired, so sign-in may fill the handler later; until then
    // the call does nothing.
    if (const auto& open = screens::table_handlers().open_login_popup) open(nullptr);
  };
  game::TableView& table = table::GameScreen::view();
  // The view comes before the game because the game's setup takes a reference to it. Its epoch
  // callback can therefore run while game_ is still null, and answers 0 then.
  view_ = std::make_unique<game::TableRoundView>(
      state, table, [this] { return game_ ? game_->control().epoch() : 0; },
      std::move(round_sounds), open_login_popup);
  game::GameSetup setup{game::RoundServices{state,
                                            *view_,
                                            game::human_player_seats(state, table),
                                            game::table_anti_calling(table),
                                            {},
                                            {},
                                            {}},
                        [&state] {
                          // A replay of the finished round ends with it.
                          table::GameScreen::stop_trick_replay();
                          // The round's thread has ended: the seat's hand is the GUI's to empty.
                          if (const auto human = state.round.get().human_player)
                            human->hand.clear();
                        }};
  game_ = std::make_unique<game::SinglePlayerGame>(std::move(setup));

  screens::TableHandlers& h = screens::table_handlers();
  // These commands capture this, so they may stay in the shared tables only as long as this object
  // lives.
  h.start_new_game = [this](QObject*) { game_->start_new_game(); };
  h.load_game = [this](QObject*) { game_->load_game(); };
  h.start_new_game_multiplayer = [this](QObject*) { game_->start_new_game_multiplayer(); };
  table::table_hooks().clear_game_state = [this](std::function<void()> then) {
    game_->clear_game_state(std::move(then));
  };
}

// The handlers are emptied first, so no command can reach the game while it is being destroyed.
// The game then goes before the view it refers to.
SinglePlayerWiring::~SinglePlayerWiring() {
  screens::TableHandlers& h = screens::table_handlers();
  h.start_new_game = nullptr;
  h.load_game = nullptr;
  h.start_new_game_multiplayer = nullptr;
  table::table_hooks().clear_game_state = nullptr;
  game_.reset();
}

}  // namespace tarnwick::shell
