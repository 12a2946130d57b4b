// A thousand whole rounds through the application and the real table offscreen, on auto play
// under the virtual clock: after each round 108 cards are accounted for, the points add up, no
// round's thread is left, and over the run neither the process's threads, its widgets nor its
// memory grow.
#include <tarnwick/app/tests/table_round_fixture.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/game/round_scoring.h>
#include <tarnwick/game/single_player_game.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tarnwick;
using game::testing::TableRoundFixture;

// TARNWICK_LONG_ROUNDS sets a shorter run by hand.
int whole_rounds() {
  const QByteArray set = qgetenv("TARNWICK_LONG_ROUNDS");
  return set.isEmpty() ? 1000 : set.toInt();
}
// Rounds played before the figures the run is held to are taken: caches, fonts, pools settle.
constexpr int WARM_UP = 50;
// What an allocator's drift may add over the run; a snapshot, a popup or a seat kept per round
// would pass it long before the end.
constexpr long MEMORY_SLACK_KB = 24 * 1024;

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The names of the process's threads, the workers of thread pools apart: Qt bounds each pool and
// retires its idle workers after 30 s of the real clock, so they come and go with the load.
struct Threads {
  std::vector<std::string> named;
  std::size_t pooled = 0;
};

Threads threads() {
  Threads out;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    // Qt names a pool's workers after the pool; the kernel keeps 15 characters of a name.
    if (name == "Thread (pooled)" || name == std::string("tarnwick-services").substr(0, 15)) {
      ++out.pooled;
    } else {
      out.named.push_back(name);
    }
  }
  std::sort(out.named.begin(), out.named.end());
  return out;
}

// The most pool workers there can be: Qt's global pool, the background calls' pool and the
// services' pool.
std::size_t most_pooled() {
  return static_cast<std::size_t>(QThreadPool::globalInstance()->maxThreadCount() +
                                  2 * QThread::idealThreadCount());
}

class TableRoundLongTest : public TableRoundFixture {};

TEST_F(TableRoundLongTest, AThousandWholeRoundsLeaveNothingBehind) {
  load();
  start_app();
  game::SinglePlayerGame& game = app->single_player().game();
  const int wanted = whole_rounds();
  // A shorter run settles over its first half.
  const int warm_up = std::min(WARM_UP, std::max(1, wanted / 2));
  int whole = 0;
  int ended_early = 0;
  const long table_memory = resident_kb();  // the table up, before any round
  long first_memory = 0;
  long warm_memory = 0;
  Threads warm_threads;
  qsizetype warm_objects = 0;
  for (std::uint64_t seed = 1; whole < wanted && seed < 2 * static_cast<std::uint64_t>(wanted);
       ++seed) {
    log.clear();  // the captured log lines of the rounds before are no part of the round's memory
    start_new_game(seed);
    // The round's thread starts after the last one's reset, and ends with the round.
    ASSERT_TRUE(play_until([&] { return game.control().running(); })) << "seed " << seed;
    ASSERT_TRUE(play_until([&] { return !game.control().running(); })) << "seed " << seed;
    const shell::RoundState r = shell::app_state().round.get();
    if (!r.is_game_over) {
      // Nobody to host, or the host kept both called cards and nobody anti-called.
      EXPECT_TRUE(r.trick_history.empty()) << "seed " << seed;
      ++ended_early;
      continue;
    }
    ++whole;
    expect_a_whole_round();
    ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed;
    // The popups of the round close and are deleted before the next one.
    clock.advance(7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The ended round's thread is joined: none is left behind.
    ASSERT_TRUE(game.control().join_for(std::chrono::milliseconds(2000))) << "seed " << seed;
    const Threads now_threads = threads();
    const qsizetype objects = app->window()->findChildren<QObject*>().size();
    if (whole == 1) first_memory = resident_kb();
    if (whole == warm_up) {
      warm_memory = resident_kb();
      warm_threads = now_threads;
      warm_objects = objects;
    } else if (whole > warm_up) {
      ASSERT_EQ(now_threads.named, warm_threads.named) << "round " << whole << ", seed " << seed;
      ASSERT_LE(now_threads.pooled, most_pooled()) << "round " << whole << ", seed " << seed;
      ASSERT_LE(objects, warm_objects) << "round " << whole << ", seed " << seed;
    }
  }
  const long end_memory = resident_kb();
  std::printf(
      "%d whole rounds, %d ended after the deal; resident %ld kB on the table, %ld kB after the "
      "first round, %ld kB after %d rounds, %ld kB at the end\n",
      whole, ended_early, table_memory, first_memory, warm_memory, warm_up, end_memory);
  EXPECT_EQ(whole, wanted);
  EXPECT_LE(end_memory - warm_memory, MEMORY_SLACK_KB);
}

}  // namespace
