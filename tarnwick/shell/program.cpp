/*
 * Runs the program from arguments to exit code: parse, load the state, then take one screenshot or
 * run the application. Bad arguments give 2, a failed load 1; otherwise the code comes from the
 * screenshot or the application.
 */
#include <tarnlog/logger.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/dunmere_app.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/shell/program.h>
#include <tarnwick/shell/screenshot_mode.h>

#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace tarnwick::shell {

int run_program(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedArguments parsed = parse_arguments(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr,
                 "tarnwick: %s\nusage: tarnwick [--screenshot FILE [--screen NAME] [--size WxH]]\n",
                 parsed.error.c_str());
    return 2;
  }
  // Has to precede QApplication, which chooses its platform plugin while it is constructed.
  if (parsed.screenshot) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);

  AppState& state = app_state();
  try {
    LoadContext ctx;
    run_load_sequence(ctx, state);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The game cannot start: {}", e.what());
    std::fprintf(stderr, "tarnwick: the game cannot start: %s\n", e.what());
    return 1;
  }
  // Placed before the branch, so that screenshots and the application get the same font.
  apply_default_font(state.facts.default_font);
  if (parsed.screenshot) return take_screenshot(state, *parsed.screenshot);
  TARN_LOG_INFO("==== Starting Dunmere... ====");
  int code = 0;
  {
    // The block destroys the application before the exit line is logged and while `qapp` still
    // lives.
    DunmereApp app(state);
    code = app.run();
  }
  TARN_LOG_INFO("==== Dunmere has exited. ====");
  return code;
}

}  // namespace tarnwick::shell
