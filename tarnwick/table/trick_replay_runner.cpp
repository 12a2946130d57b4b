#include <tarnwick/game/trick_replay.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/trick_history.h>

#include <memory>
#include <thread>

namespace tarnwick::table {

namespace {

// The one replay of a finished round: a second one, a new game or the application's stop ends
// it first.
std::unique_ptr<std::jthread>& replay_thread() {
  static std::unique_ptr<std::jthread> thread;
  return thread;
}

}  // namespace

bool GameScreen::replay_tricks(const std::vector<rulewright::Trick>& trick_history,
                               const std::optional<rulewright::Trick>& trick_in_progress,
                               const game::RoundControl& control) {
  return game::replay_tricks(trick_history, trick_in_progress, control);
}

void GameScreen::stop_trick_replay() {
  auto& thread = replay_thread();
  if (!thread) return;
  thread->request_stop();
  // Every wait of the replay ends at once on the stop: the join is short.
  thread->join();
  thread.reset();
}

void start_trick_replay(std::vector<rulewright::Trick> tricks) {
  GameScreen::stop_trick_replay();
  replay_thread() = std::make_unique<std::jthread>([tricks =
                                                        std::move(tricks)](std::stop_token stop) {
    GameScreen::replay_tricks(tricks, std::nullopt, game::RoundControl{stop, &GameScreen::view()});
  });
}

bool trick_replay_running() { return replay_thread() != nullptr && replay_thread()->joinable(); }

}  // namespace tarnwick::table
