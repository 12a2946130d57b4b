// The replay of a finished round's tricks on one table, on a thread of its own that it stops: a
// second replay, a new game, a screen switch, the application's stop and the table's end each end
// it first. GUI thread.
#pragma once

#include <tarnwick/game/table_view.h>

#include <rulewright/rules/trick.h>

#include <thread>
#include <vector>

namespace tarnwick::table {

class TrickReplay {
 public:
  TrickReplay() = default;
  ~TrickReplay() { stop(); }
  TrickReplay(const TrickReplay&) = delete;
  TrickReplay& operator=(const TrickReplay&) = delete;

  // Replays `tricks` on `table`, ending a replay that still runs first.
  void start(game::TableView& table, std::vector<rulewright::Trick> tricks);
  // Returns once the replay's thread has ended.
  void stop();
  bool running() const { return thread_.joinable(); }

 private:
  std::jthread thread_;
};

}  // namespace tarnwick::table
