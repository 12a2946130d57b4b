// The application offscreen for whole rounds on the real table: a load against the fake server,
// the application object with a silent sound output, the virtual clock, and a "user" who buries
// through the table's handler and turns auto play on at the first trick.
#pragma once

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/table/game_screen.h>

#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/gui_app.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick::game::testing {

class TableRoundFixture : public testsupport::GuiTest {
 protected:
  ~TableRoundFixture() override;

  // The load into the process's state (the table reads that one); `serve` starts the fake server.
  void load(bool serve = false);
  // The application on a 1280 x 720 window, up to the single-player table.
  void start_app();
  // The application gone, the state loaded again from the files and the server, a new application.
  void restart();
  void sign_in();
  // A new game with the deal of `seed` (seeded_deck).
  void start_new_game(std::uint64_t seed = 11);

  // Drives the clock (and the "user") until `done` holds; false when it never did.
  bool play_until(const std::function<bool()>& done, double max_seconds = 3000);
  // The round's thread has ended after the round end.
  bool round_over() const;

  table::GameScreen* table_root() const;
  std::optional<Snapshot> storage_snapshot() const;
  nlohmann::json server_saved_game();

  struct Expected {
    bool won = false;
    shell::PlayerRecords records;
  };
  // The records the rules give this round's end from a fresh record.
  static Expected expected_records(const shell::RoundState& r);
  // 108 cards, the points adding up, the total as the rules count it.
  static void expect_a_whole_round();
  // Every card played after the saved tricks came from the saved hands.
  static void expect_played_from(const shell::RoundState& r, const SavedGame& saved);

  // The application's sounds, which log what they are asked to do.
  app::SilentSoundOutput* sound_output = nullptr;
  testsupport::TempDir data;
  tarnwick::shell::ScriptedEnvironment env;
  platform::MobileStandIn device;
  testsupport::FakeGameServer fake;
  testsupport::VirtualClock clock;
  std::unique_ptr<app::DunmereApp> app;
  // What start_app makes the application with.
  app::AppHooks app_hooks;
  testsupport::LogCapture log{spdlog::level::info};
  bool serving = false;
  int account = 0;

 private:
  void act_as_the_user();
};

}  // namespace tarnwick::game::testing
