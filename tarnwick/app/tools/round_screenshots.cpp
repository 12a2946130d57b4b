// round-screenshots: plays a seeded single-player round in the application offscreen under the
// virtual clock, at 1280 x 720 or the size given, and writes the table mid-deal, mid-trick and at
// the records popup.
//   round-screenshots OUT_DIR [WIDTHxHEIGHT]

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/app/tests/table_user.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/game/tests/round_decks.h>
#include <tarnwick/game/tests/round_testing.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/shell/tests/shell_fixtures.h>

#include <packages/asset_path/asset_path.h>
#include <platform/device/device_bridge.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/clock/virtual_clock.h>

#include <QApplication>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace tarnwick;

// Null until the single-player screen exists, which lets main use it as the sign that the table
// has opened.
table::GameScreen* table_root(app::DunmereApp& app) {
  screens::SinglePlayerScreen* screen = app.single_player_screen.data();
  return screen != nullptr ? screen->root : nullptr;
}

bool shoot(testsupport::VirtualClock& clock, app::DunmereApp& app,
           const std::filesystem::path& file) {
  // The last display calls (0.1 s after their step) are drawn.
  clock.advance(0.15);
  // Moving the virtual clock runs what is due on it, but Qt's own queued events need a turn of the
  // loop before the window is grabbed.
  QCoreApplication::processEvents();
  const bool written = app.window()->grab().toImage().save(QString::fromStdString(file.string()));
  std::printf("%s %s\n", written ? "wrote" : "could not write", file.string().c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280;
  int height = 720;
  // A size that does not give two numbers sets argc to 0, so the next check prints the usage:
  // "800" yields one number and is refused, "800x600" yields two.
  if (argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) argc = 0;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: round-screenshots OUT_DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  // QApplication picks its platform plugin when it is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const std::filesystem::path out(argv[1]);
  const std::filesystem::path data = out / "round-screenshots-data";
  // What an earlier run left behind is removed, so no old settings reach this round.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  testsupport::VirtualClock clock;
  shell::ScriptedEnvironment env;
  env.set("TARNWICK_SERVER_URL", "http://127.0.0.1:1");
  platform::MobileStandIn device;
  shell::SettingsRecord params =
      shell::params_default((asset_path::default_base() / "bgmusic" / "bg_music.ogg").string());
  params.set_first_time_run(false);
  params.set_nickname("Mei");
  // Saved before the load sequence runs over the same folder, so the start finds a named player
  // and no first run.
  tarnwick_storage::Storage(data).save_params(params.record());
  shell::LoadContext ctx = shell::testing::desktop_load_context(data, env, device);
  shell::run_load_sequence(ctx, shell::app_state());

  bool ok = true;
  {
    app::AppOptions options;
    options.make_sound_output = [] { return std::make_unique<app::SilentSoundOutput>(); };
    app::DunmereApp app(shell::app_state(), {}, options);
    app.build();
    app.window()->resize(width, height);
    app.window()->show();
    app.on_start();
    // Time stands still under the virtual clock unless it is moved, so each poll pushes it on by
    // 0.05 s to let the start proceed.
    testsupport::eventually([&] {
      clock.advance(0.05);
      return table_root(app) != nullptr;
    });
    clock.advance(1);
    game::SinglePlayerGame& game = app.single_player().game();
    // A deal that a computer seat calls.
    game.set_shuffle(
        game::testing::shuffle_for(game::testing::find_seed([](const rulewright::Cards& deck) {
          return game::testing::first_computer_call(deck).has_value();
        })));
    game::testing::RoundPump pump(clock, game.control());
    // Each check first makes the user's move if one is due and then asks `done`; without that the
    // round would stop at the user's turn.
    const auto play_until = [&](const std::function<bool()>& done) {
      return pump.until([&] {
        game::testing::act_as_the_user(table_root(app));
        return done();
      });
    };
    table::GameScreen* root = table_root(app);
    // A wait above that ran out shows up here as a null root.
    if (root == nullptr) {
      std::fprintf(stderr, "the table did not open\n");
      return 1;
    }
    app.single_player().game().start_new_game();
    const double start = clock.now();
    // Each picture is taken only if its moment was reached, but a miss does not stop the later
    // ones, since `ok` is joined last. This one waits for more than 14.1 virtual seconds after the
    // start, and shoot adds 0.15, so it shows the deal at about 14.25 s.
    ok = play_until([&] { return clock.now() - start > 14.1; }) &&
         shoot(clock, app, out / "round_mid_deal.png") && ok;
    // With four or more tricks finished and three entries in the current one, this is the fifth
    // trick at the earliest, one play short of complete.
    ok = play_until([] {
           const shell::RoundState r = shell::app_state().round.get();
           return r.trick_history.size() >= 4 && r.trick_in_progress.size() == 3;
         }) &&
         shoot(clock, app, out / "round_mid_trick.png") && ok;
    // Both are required: the popup must be open and the round over, so a records popup opened
    // during play would not end the wait.
    ok = play_until([&app] {
           const dashboard::RecordsPopup* popup = app.records_popups().last();
           return popup != nullptr && popup->is_open() &&
                  shell::app_state().round.get().is_game_over;
         }) &&
         shoot(clock, app, out / "round_records.png") && ok;
  }
  // The application has gone with the block above, so nothing of it still uses the services or the
  // storage. The storage is let go before its folder is deleted.
  shell::app_state().stop_services();
  shell::app_state().storage.reset();
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
