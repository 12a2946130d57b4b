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

void stop_trick_replay() {
  auto& thread = replay_thread();
  if (!thread) return;
  thread->request_stop();
  // Every wait of the replay ends at once on the stop: the join is short.
  thread->join();
  thread.reset();
}

void start_trick_replay(GameScreen& root, std::vector<rulewright::Trick> tricks) {
  stop_trick_replay();
  // The replay ends before the root goes: the application stops it first.
  game::TableView* table = &root;
  replay_thread() =
      std::make_unique<std::jthread>([table, tricks = std::move(tricks)](std::stop_token stop) {
        game::replay_tricks(tricks, std::nullopt, game::RoundControl{stop, table});
      });
}

bool trick_replay_running() { return replay_thread() != nullptr && replay_thread()->joinable(); }

}  // namespace tarnwick::table
