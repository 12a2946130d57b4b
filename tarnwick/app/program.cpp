#include <tarnlog/logger.h>
#include <tarnwick/app/app_wiring.h>
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/program.h>
#include <tarnwick/app/screenshot_mode.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/load_sequence.h>

#include <widgetry/label.h>
#include <widgetry/paint_threads.h>

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace tarnwick::app {

int run_program(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedArguments parsed = parse_arguments(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr,
                 "tarnwick: %s\nusage: tarnwick [--screenshot FILE [--screen NAME] [--scene NAME] "
                 "[--size WxH [--density D]]]\n",
                 parsed.error.c_str());
    return 2;
  }
  if (parsed.screenshot) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    stand_in_for_phone(*parsed.screenshot);
  }
  QApplication qapp(argc, argv);
  widgetry::start_paint_threads();

  shell::AppState& state = shell::app_state();
  // Made before the load, which creates the presence channel with its handlers; it ends after the
  // channels and the services, which hold its handlers.
  AppWiring wiring(state);
  // The state lives until exit, the logger's own statics not: the log file leaves the logger, and
  // the services end, when the run does.
  struct EndOfRun {
    shell::AppState& state;
    ~EndOfRun() {
      state.stop_services();
      state.storage.reset();
    }
  } end_of_run{state};
  try {
    shell::LoadContext ctx;
    ctx.hooks = wiring.load_hooks();
    shell::run_load_sequence(ctx, state);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The game cannot start: {}", e.what());
    std::fprintf(stderr, "tarnwick: the game cannot start: %s\n", e.what());
    return 1;
  }
  // The font files are large collections. When the system already has their family (the
  // packaged fonts), the splash draws without them and they are registered after its first frame.
  const bool family_known =
      QFontDatabase::hasFamily(QString::fromLatin1(widgetry::DEFAULT_FONT_FAMILY));
  if (!family_known || parsed.screenshot) shell::apply_default_font(state.facts.default_font);
  if (parsed.screenshot) return take_screenshot(state, *parsed.screenshot);
  TARN_LOG_INFO("==== Starting Dunmere... ====");
  int code = 0;
  {
    AppOptions options;
    if (family_known)
      options.after_first_frame = [&state] { shell::apply_default_font(state.facts.default_font); };
    wiring.after_load();
    DunmereApp app(state, wiring.app_hooks(), std::move(options));
    code = app.run();
  }
  TARN_LOG_INFO("==== Dunmere has exited. ====");
  return code;
}

}  // namespace tarnwick::app
