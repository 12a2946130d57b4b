#include <tarnwick/game/trick_replay.h>
#include <tarnwick/table/trick_replay_runner.h>

namespace tarnwick::table {

void TrickReplay::stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  // Every wait of the replay ends at once on the stop: the join is short.
  thread_.join();
  thread_ = std::jthread();
}

void TrickReplay::start(game::TableView& table, std::vector<rulewright::Trick> tricks) {
  stop();
  thread_ = std::jthread([table = &table, tricks = std::move(tricks)](std::stop_token stop) {
    game::replay_tricks(tricks, std::nullopt, game::RoundControl{stop, table});
  });
}

}  // namespace tarnwick::table
