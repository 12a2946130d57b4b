/*
 * Turns the command line into a checked request and renders one screen of the application into a
 * PNG. Parsing gives a request, an error text, or neither, which means an ordinary run. For a
 * phone run the device facts must be set before the load sequence; afterwards the application is
 * built on the loaded state, moved to the requested screen, staged and grabbed. Events are pumped
 * by hand along the way, so that pictures, deferred steps and timed pauses get their turn before
 * the grab.
 */
#include <platform/platform_name.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/online_scene.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/app/screenshot_mode.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_scenes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace tarnwick::app {

// Stops at the first unusable argument with the error set and no request. Rules between options
// are checked after the loop, so their order is free, and a repeated option replaces the earlier
// value.
ParsedArguments parse_arguments(const std::vector<std::string>& args) {
  ParsedArguments out;
  ScreenshotRequest request;
  bool wanted = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--screenshot" || a == "--screen" || a == "--scene" || a == "--size" ||
        a == "--density") {
      if (!has_value) {
        out.error = a + " needs a value";
        return out;
      }
      // The increment moves on to the value: from here args[i] is the value, while `a` still names
      // the option.
      const QString value = QString::fromStdString(args[++i]);
      if (a == "--screenshot") {
        wanted = true;
        request.file = value;
      } else if (a == "--screen") {
        if (value != "splash" && value != "single_player" && value != "multi_player") {
          out.error =
              "unknown screen " + value.toStdString() + " (splash, single_player or multi_player)";
          return out;
        }
        request.screen = value;
      } else if (a == "--scene") {
        const auto& names = table::table_scene_names();
        if (std::find(names.begin(), names.end(), args[i]) == names.end()) {
          out.error = "unknown scene " + args[i] + " (deal, selection, calling or trick)";
          return out;
        }
        request.scene = args[i];
      } else if (a == "--density") {
        bool number = false;
        const double density = value.toDouble(&number);
        if (!number || density < 0.75 || density > 5) {
          out.error = "the density is a number from 0.75 to 5, for example 2.75";
          return out;
        }
        request.density = density;
      } else {
        // Two to five digits a side admit 10 to 99999, which always fits an int: 1280x720 passes,
        // 1280x7 does not.
        static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
        const auto m = form.match(value);
        if (!m.hasMatch()) {
          out.error = "the size is WIDTHxHEIGHT, for example 1280x720";
          return out;
        }
        request.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
      }
    } else {
      out.error = "unknown argument " + a;
      return out;
    }
  }
  // The screen has no unset state, so a value other than its default is the sign that it was
  // given.
  if (!wanted && (request.size || request.density ||
                  request.screen != QStringLiteral("single_player") || !request.scene.empty())) {
    out.error = "--screen, --scene, --size and --density go with --screenshot FILE";
    return out;
  }
  // The width in dp is pixels divided by density, so a density alone says nothing about the
  // device.
  if (request.density && !request.size) {
    out.error = "--density goes with --size, the phone's screen in pixels";
    return out;
  }
  // The trick is the one scene that also exists on the multiplayer screen; "deal" with
  // multi_player, or a scene with the splash, is refused below.
  const bool online_trick =
      request.screen == QStringLiteral("multi_player") && request.scene == "trick";
  if (!request.scene.empty() && request.screen != QStringLiteral("single_player") &&
      !online_trick) {
    out.error = "--scene goes with the single_player screen (and trick with multi_player)";
    return out;
  }
  if (wanted) out.screenshot = request;
  return out;
}

platform::MobileStandIn::Facts phone_facts(QSize pixels, double density) {
  platform::MobileStandIn::Facts facts;
  // The shorter side is used, so the way the size is given does not matter: 1080x2400 at 2.75
  // gives 392.7, rounded to 393 dp.
  facts.smallest_width_dp =
      static_cast<int>(std::min(pixels.width(), pixels.height()) / density + 0.5);
  facts.metrics = {density, 1.0};
  return facts;
}

void stand_in_for_phone(const ScreenshotRequest& request) {
  // A size without a density only sizes the window and leaves the platform as it is.
  if (!request.density || !request.size) return;
  platform::set_platform_name("android");
  platform::mobile_stand_in().set_facts(phone_facts(*request.size, *request.density));
}

namespace {

// Lets pictures load in the background and deferred steps run; the card pictures of the
// table's size are all in, not stand-ins.
void settle(table::CardPictures& pictures) {
  // The two waits alternate because a finished background job may leave work for this thread, and
  // that work may start new jobs. The rounds are limited, about 1.4 s in all when single events
  // are short, so a lasting animation cannot hold the run.
  for (int turn = 0; turn < 20; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThreadPool::globalInstance()->waitForDone(50);
  }
  pictures.finish_preparing();
  // Delivers what finishing the pictures may have queued.
  QCoreApplication::processEvents();
}

// The staged scene's own calls, then a couple of frames: a staged flight moves on, but has not
// landed yet.
void settle_briefly() {
  QCoreApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int take_screenshot(shell::AppState& state, const ScreenshotRequest& request) {
  AppOptions options;
  options.make_sound_output = [] { return std::make_unique<SilentSoundOutput>(); };
  options.first_run_language = false;
  DunmereApp app(state, {}, options);
  app.build();
  // Without a duration the grab cannot catch a screen halfway through a switch.
  app.sm->set_transition_duration(0);
  if (request.size) {
    // A phone keeps its table sideways (the load asked it to), whichever way the size is given.
    const QSize size = *request.size;
    // On a phone 1080x2400 becomes a 2400x1080 window; a tablet, or a run without a density, keeps
    // the size as given.
    const bool sideways = request.density && state.facts.device.DEVICE_TYPE == "phone";
    app.window()->resize(sideways ? QSize(std::max(size.width(), size.height()),
                                          std::min(size.width(), size.height()))
                                  : size);
  }
  app.window()->show();
  settle(app.card_pictures());
  if (request.screen == QStringLiteral("single_player")) app.load_gui_single();
  if (request.screen == QStringLiteral("multi_player")) {
    if (request.scene.empty()) {
      app.show_multi_player();
    } else {
      stage_online_trick(app.online()->table());
      // The table's pauses between its display steps are taken on the clock.
      QElapsedTimer timer;
      // Events are processed throughout the 1.5 s, since a plain sleep would also hold up the
      // timers that move the table on.
      timer.start();
      while (timer.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  settle(app.card_pictures());
  // Staged only after the full settle, when the table is loaded. A second full settle here would
  // let a staged flight land, hence the brief one.
  if (!request.scene.empty() && request.screen == QStringLiteral("single_player")) {
    table::GameScreen* root = app.shown_table().root();
    if (root == nullptr || !table::stage_table_scene(*root, request.scene)) {
      std::fprintf(stderr, "no table to stage %s on\n", request.scene.c_str());
      return 1;
    }
    settle_briefly();
  }
  // Finishes the card pictures the scene may have added, with no further event processing here
  // that would move the staged moment on.
  app.card_pictures().finish_preparing();
  const QImage image = app.window()->grab().toImage();
  // The format is PNG whatever the file's extension, and a failed write ends the run with 1.
  if (!image.save(request.file, "PNG")) {
    std::fprintf(stderr, "could not write %s\n", request.file.toLocal8Bit().constData());
    return 1;
  }
  TARN_LOG_INFO("Screenshot of '{}' written to {}", request.screen.toStdString(),
                request.file.toStdString());
  return 0;
}

}  // namespace tarnwick::app
