// The commands that start, stop and load single-player rounds, with the one round control
// of the table. GUI thread only; every server call runs on a worker, through the round's server
// port.
#pragma once

#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/round_driver.h>
#include <tarnwick/game/round_thread.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::game {

struct GameSetup {
  RoundServices services;
  // After each reset, on the GUI thread: the table's own part (the human seat's hand emptied).
  std::function<void()> on_reset;
};

class SinglePlayerGame {
 public:
  explicit SinglePlayerGame(GameSetup setup);
  SinglePlayerGame(const SinglePlayerGame&) = delete;
  SinglePlayerGame& operator=(const SinglePlayerGame&) = delete;

  // Stops the running round and, once its thread has ended, resets the round state; then `then`.
  void clear_game_state(std::function<void()> then = {});
  // The new-game button: a reset, then a new round on a thread of its own.
  void start_new_game();
  // The start button of a joined online table: a reset, then `start_game` (the server's start
  // command).
  void start_new_game_multiplayer(std::function<void()> start_game);
  // The load button: a reset, then the saved game checked here and against the server.
  void load_game();
  // The checks against the server, the load count, and the resumed round.
  void start_load_game(const Snapshot& saved_state);

  RoundThread& control() { return control_; }
  // The shuffle of the next rounds' decks (tests lay out the deal they need). GUI thread, while no
  // round runs.
  void set_shuffle(std::function<void(rulewright::Cards&)> shuffle) {
    setup_.services.shuffle = std::move(shuffle);
  }

 private:
  void start_round();
  void message(const char* chinese_text, const char* english_text);
  bool chinese() const;
  void refuse_load(int load_count);

  GameSetup setup_;
  shell::AppState& app_;
  RoundView& view_;
  RoundThread control_;
  std::uint64_t command_ = 0;  // the newest command; an older one's pending step is dropped
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tarnwick::game
