// tour-screenshots: starts the game window offscreen on its single-player table, runs the
// guided tour and writes steps 1, 7, 10 and 14 as PNG files, then exits.
//   tour-screenshots OUT_DIR [--size WxH] [--language ENG|CHN] [--density D]
// A density plays a phone of that many pixels to the dp, as the program's screenshot mode does.
// Settings, log and tokens go where the program keeps them (TARNWICK_DATA_DIR); run it with the
// server unreachable (TARNWICK_SERVER_URL=http://127.0.0.1:1) to keep the start short.

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/screenshot_mode.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/tour/single_player_tour.h>
#include <tarnwick/tour/tour_controller.h>
#include <tarnwick/tour/tour_overlay.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace tarnwick;

// Runs the event loop and the worker pool in turn until `done` holds or `ms` have passed. The last
// call of `done` decides the result, so a condition met in the final turn still counts.
bool wait_until(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThreadPool::globalInstance()->waitForDone(5);
  }
  return done();
}

// The condition never holds, so this runs for the full 400 ms, giving events and workers time to
// finish.
void settle() {
  wait_until([] { return false; }, 400);
}

// Returns the exit code for wrong arguments, so main can print and leave in one statement.
int usage() {
  std::fprintf(stderr,
               "usage: tour-screenshots OUT_DIR [--size WxH] [--language ENG|CHN] [--density D]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string out_dir = argv[1];
  int width = 1280, height = 720;
  std::string language = "ENG";
  double density = 0;
  // Options come as a name and its value, from the third argument on. For "OUT_DIR --size 800x600"
  // argc is 4, and the loop runs once, with n at 2.
  for (int n = 2; n + 1 < argc; n += 2) {
    const std::string key = argv[n];
    if (key == "--size") {
      if (std::sscanf(argv[n + 1], "%dx%d", &width, &height) != 2) return usage();
    } else if (key == "--language") {
      language = argv[n + 1];
    } else if (key == "--density") {
      // atof gives 0 for text that is not a number, so "abc" is refused along with zero and
      // negative values. A density still at its initial 0 means that no phone is played.
      density = std::atof(argv[n + 1]);
      if (density <= 0) return usage();
    } else {
      return usage();
    }
  }
  // A platform already chosen in the environment is kept. QApplication reads it on construction,
  // so the order matters.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  if (density > 0) {
    app::ScreenshotRequest phone;
    phone.size = QSize(width, height);
    phone.density = density;
    // The phone has to be in place before the load sequence below.
    app::stand_in_for_phone(phone);
  }
  QDir().mkpath(QString::fromStdString(out_dir));

  shell::AppState& state = shell::app_state();
  int code = 0;
  try {
    shell::LoadContext ctx;
    shell::run_load_sequence(ctx, state);
    shell::apply_default_font(state.facts.default_font);
    shell::set_gui_language(state, language, true);
    state.settings.with([](shell::Settings& s) { s.IS_FIRST_TIME_RUN = false; });

    app::AppHooks hooks;
    // The application gets its tour through these hooks; the overlay made by the first is the one
    // picked up below as app.tour_overlay.
    hooks.create_tour_overlay = tour::create_tour_overlay;
    hooks.start_single_player_tour = tour::start_tour_on;
    app::AppOptions options;
    options.make_sound_output = [] { return std::make_unique<app::SilentSoundOutput>(); };
    options.first_run_language = false;
    app::DunmereApp app(state, std::move(hooks), options);
    app.build();
    // Screen changes take effect at once, so the fixed settling time is enough for them.
    app.sm->set_transition_duration(0);
    app.window()->resize(width, height);
    app.window()->show();
    settle();
    app.load_gui_single();
    settle();

    auto* overlay = qobject_cast<tour::TourOverlay*>(app.tour_overlay);
    tour::start_single_player_tour(overlay, app.single_player_screen, language);
    // The throw leaves the block, which destroys the application, and the handler below sets exit
    // code 1; the services are then stopped as after a good run.
    if (!wait_until([&] { return overlay->showing(); })) throw std::runtime_error("no tour");
    const std::set<int> wanted = {1, 7, 10, 14};
    // All fourteen steps are walked through, because a later one is reached only by way of those
    // before it; just the wanted ones are written.
    for (int step = 1; step <= 14; ++step) {
      settle();
      if (wanted.count(step) != 0) {
        // For step 7 at the default size and language the name ends in
        // "tour_ENG_1280x720_step7.png".
        const std::string file = out_dir + "/tour_" + language + "_" + std::to_string(width) + "x" +
                                 std::to_string(height) + "_step" + std::to_string(step) + ".png";
        if (!app.window()->grab().toImage().save(QString::fromStdString(file), "PNG"))
          throw std::runtime_error("could not write " + file);
        std::printf("%s\n", file.c_str());
      }
      // Taken before next(), since a changed text is how the wait below knows that the new step is
      // up. After the last step the overlay stops showing, which ends the wait as well.
      const QString shown = overlay->text();
      overlay->findChild<tour::TourController*>()->next();
      wait_until([&] { return !overlay->showing() || overlay->text() != shown; });
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tour-screenshots: %s\n", e.what());
    code = 1;
  }
  // The application was local to the try block, so it is gone by now on either path.
  state.stop_services();
  state.storage.reset();
  return code;
}
