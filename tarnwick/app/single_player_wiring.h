// The single-player game's place in the application: the round commands behind the table's
// new-game, load and start buttons and the screen switch's reset, with the round's view of the
// real table. Made with the application object; its round is stopped and joined with it.
#pragma once

#include <tarnwick/app/round_server.h>
#include <tarnwick/game/single_player_game.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/table_round_view.h>

#include <functional>
#include <memory>

namespace tarnwick::app {

class DunmereApp;

class SinglePlayerWiring {
 public:
  // `open_login` is the sign-in popup the round's reminder opens.
  SinglePlayerWiring(DunmereApp& app, std::function<void()> open_login);
  ~SinglePlayerWiring();  // the round's thread is joined
  SinglePlayerWiring(const SinglePlayerWiring&) = delete;
  SinglePlayerWiring& operator=(const SinglePlayerWiring&) = delete;

  game::SinglePlayerGame& game() { return *game_; }
  // The new-game and load buttons of the single-player screen.
  void add_commands(screens::TableHandlers& handlers);
  // The screen switch's reset of the round.
  void add_hooks(table::TableHooks& hooks);

 private:
  std::unique_ptr<RoundServer> server_;  // outlives the game, whose calls it runs
  std::unique_ptr<table::TableRoundView> view_;
  std::unique_ptr<game::SinglePlayerGame> game_;
};

}  // namespace tarnwick::app
