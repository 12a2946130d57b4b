/*
 * Connects one single-player game to the table, the sounds, the popups and the player's records.
 * The constructor fills two bundles of callbacks for the round's view, then makes the view, the
 * server and the game in that order, because the game's setup refers to the other two. The
 * callbacks hold references to the application and its state, so both must outlive this object.
 * After that, the button handlers and the reset hook only forward to the game.
 */
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/dashboard/player_levels.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/human_player_seat.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/trick_history.h>

namespace tarnwick::app {

SinglePlayerWiring::SinglePlayerWiring(DunmereApp& app, std::function<void()> open_login) {
  shell::AppState& state = app.state();
  Sounds& sounds = app.sounds();
  table::RoundSounds round_sounds{
      [&sounds](shell::SoundSlot slot) { return sounds.loaded(slot); },
      [&sounds](shell::SoundSlot slot) { sounds.play(slot); },
      [&sounds](shell::SoundSlot slot) { sounds.stop(slot); },
      [&sounds](shell::SoundSlot slot, bool on) { sounds.set_loop(slot, on); }};
  table::RoundPopups popups;
  // The table's root and the language are read when the popup opens, so changes made since
  // construction are followed.
  popups.open_records = [&app, &state](bool is_in_winning_team) {
    app.records_popups().open(state, app.shown_table().root(), is_in_winning_team,
                              state.settings.get().language);
  };
  // Books the round's result and returns what is to be announced: the two level-up flags and the
  // award message, for which the language is compared with "CHN".
  popups.update_records = [&state](const game::RoundRecordsInput& input) {
    const dashboard::RoundAward award = dashboard::update_player_records(
        state, input.is_in_winning_team, input.is_1v3, input.total_score, 1, input.server_records);
    return table::RecordsAward{
        {award.is_level_up, award.is_title_level_up},
        dashboard::exp_award_message(award.exp_award, state.settings.get().language == "CHN")};
  };
  popups.update_records_popup = [&app, &state](game::RecordsUpdate update) {
    dashboard::update_records_popup(state, app.shown_table().root(), update.is_level_up,
                                    update.is_title_level_up);
  };
  popups.show_records_picture = [&app](bool title, bool show) {
    app.records_popups().show_picture(app.shown_table().root(), title, show);
  };
  popups.open_warning = [&app, &state](const std::string& title, const std::string& message,
                                       bool disable_button) {
    settings::open_warning_popup(state, &app.shown_table(), QString::fromStdString(title),
                                 QString::fromStdString(message), disable_button);
  };
  popups.open_login = [open_login = std::move(open_login)] {
    if (open_login) open_login();
  };
  // The next step is handed on rather than run here, so the records popups decide when it goes
  // ahead.
  popups.after_records = [&app](std::function<void()> then) {
    app.records_popups().after_closed(std::move(then));
  };
  game::TableView& table = app.single_player_table();
  // The view is made before the game, so the epoch callback must cope with a null game_ and gives
  // 0 until the game exists.
  view_ = std::make_unique<table::TableRoundView>(
      table, state.round, [this] { return game_ ? game_->control().epoch() : 0; },
      std::move(round_sounds), std::move(popups));
  server_ = std::make_unique<RoundServer>(state);
  // The setup borrows the view by reference and the server by raw pointer; both stay owned by this
  // object. Its last member is a callback that empties the hand only when the round has a human
  // player.
  game::GameSetup setup{game::RoundServices{state,
                                            *view_,
                                            game::human_player_seats(state, table),
                                            game::table_anti_calling(table),
                                            {},
                                            {},
                                            {},
                                            server_.get()},
                        [&state, &table = app.single_player_table()] {
                          // A replay of the finished round ends with it.
                          table.trick_replay().stop();
                          // The round's thread has ended: the seat's hand is the GUI's to empty.
                          if (const auto human = state.round.get().human_player)
                            human->hand.clear();
                        }};
  game_ = std::make_unique<game::SinglePlayerGame>(std::move(setup));
}

// The game is destroyed first, while the view and the server that it refers to still exist.
SinglePlayerWiring::~SinglePlayerWiring() { game_.reset(); }

void SinglePlayerWiring::add_commands(screens::TableHandlers& h) {
  h.start_new_game = [this](QObject*) { game_->start_new_game(); };
  h.load_game = [this](QObject*) { game_->load_game(); };
}

void SinglePlayerWiring::add_hooks(table::TableHooks& hooks) {
  hooks.clear_game_state = [this](std::function<void()> then) {
    game_->clear_game_state(std::move(then));
  };
}

}  // namespace tarnwick::app
