// settings-popup-screenshots: starts the game offscreen over the built assets (server unreachable,
// settings in a fresh folder), shows the single-player table at the given window size, and writes
// the settings popup (and its avatar grid and music chooser) and the help popup in English, then,
// after the language button's switch, in Chinese, as PNG files
// <OUT_DIR>/<NAME>_{settings,avatars,music,help}_{eng,chn}.png.
// The platform is the one TARNWICK_PLATFORM names, as for the program.
//   settings-popup-screenshots OUT_DIR NAME WIDTHxHEIGHT

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/load_sequence.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <string>

namespace {

using namespace tarnwick;

void settle() {
  for (int turn = 0; turn < 20; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThreadPool::globalInstance()->waitForDone(50);
  }
  QCoreApplication::processEvents();
}

bool save(shell::DunmereApp& app, const QString& file) {
  settle();
  if (!app.window()->grab().save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

// Both popups and the avatar grid over the settings in the current language, each closed after
// its picture.
bool shoot(shell::DunmereApp& app, const QString& prefix, const char* language) {
  bool ok = true;
  const auto settings = settings::open_settings_popup();
  ok = save(app, prefix + "_settings_" + language + ".png") && ok;
  settings::select_avatar_popup(settings, settings->player_name_list.front());
  ok = save(app, prefix + "_avatars_" + language + ".png") && ok;
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  settings::choose_music(settings::open_settings_popup());
  ok = save(app, prefix + "_music_" + language + ".png") && ok;
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  widgetry::Popup* help = settings::open_help_popup();
  ok = save(app, prefix + "_help_" + language + ".png") && ok;
  help->dismiss();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("TARNWICK_SERVER_URL"))
    qputenv("TARNWICK_SERVER_URL", "http://127.0.0.1:1");
  QApplication qapp(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const auto size = args.size() == 4 ? args[3].split('x') : QStringList();
  if (size.size() != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR NAME WIDTHxHEIGHT\n", argv[0]);
    return 2;
  }
  QDir().mkpath(args[1]);
  const QString prefix = args[1] + "/" + args[2];
  QTemporaryDir data;

  shell::AppState& state = shell::app_state();
  shell::LoadContext ctx;
  ctx.data_dir = data.path().toStdString();
  ctx.home_dir = data.path().toStdString();
  ctx.probe_timeout = std::chrono::milliseconds(500);
  shell::run_load_sequence(ctx, state);
  shell::apply_default_font(state.facts.default_font);

  int code = 0;
  {
    shell::AppOptions options;
    options.make_sound_output = [] { return std::make_unique<shell::SilentSoundOutput>(); };
    options.first_run_language = false;
    shell::DunmereApp app(state, {}, options);
    app.build();
    app.sm->set_transition_duration(0);
    app.window()->resize(size[0].toInt(), size[1].toInt());
    app.window()->show();
    settle();
    app.load_gui_single();
    settle();
    // The notice of a missing audio device would cover the popups.
    for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
    bool ok = shoot(app, prefix, "eng");
    settings::change_gui_language(nullptr);
    ok = shoot(app, prefix, "chn") && ok;
    code = ok ? 0 : 1;
  }
  state.stop_services();
  state.storage.reset();
  return code;
}
