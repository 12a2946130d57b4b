// The whole start under the virtual clock: a real load against a fake server (or none), the
// application object with a silent sound output, and the clock driven by the test.
#pragma once

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/shell/environment.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/table/game_screen.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/gui_app.h>
#include <testsupport/temp_dir.h>
#include <widgetry/popup.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace tarnwick::app::testing {

class AppStartTest : public testsupport::GuiTest {
 protected:
  ~AppStartTest() override;

  enum class Server { unreachable, answering };

  // Starts the fake server when it is to answer; `hooks` join the load. Loads into `state`, made
  // here unless the test made it.
  void load(Server server, bool first_run = false, bool no_audio = false,
            shell::LoadHooks hooks = {});
  DunmereApp& make_app(AppHooks hooks = {});
  // build and on_start as the program runs them, with the window at a desktop size.
  void start();
  // Moves the clock to the moment the start-up worker is done and the table is due; its wait
  // ends at `wait_ends`.
  void run_worker_to_table(double wait_ends);

  table::GameScreen* table_root() const;
  QString message_line() const;
  bool load_enabled() const;
  // The popup open on the window, the newest first; null when none is.
  widgetry::Popup* open_popup() const;

  testsupport::TempDir data;
  shell::ScriptedEnvironment env;
  platform::MobileStandIn device;
  testsupport::FakeGameServer fake;
  std::unique_ptr<shell::AppState> state;
  testsupport::VirtualClock clock;
  std::unique_ptr<DunmereApp> app;
  const std::vector<std::string>* sound_calls = nullptr;
};

}  // namespace tarnwick::app::testing
