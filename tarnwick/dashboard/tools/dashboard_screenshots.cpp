// dashboard-screenshots: starts the game offscreen over the built assets (server unreachable,
// settings in a fresh folder), shows the single-player table at the given window size, and writes
// the dashboard (both tabs), the feedback popup, the password form, the account-deletion
// confirmation, the avatar picker and the leaderboard panel, in English and in Chinese, as PNG
// files <OUT_DIR>/<NAME>_dashboard_{stats,friends,feedback,password,delete,avatar,leaderboard}_
// {eng,chn}.png. The dashboard is built from a sample profile; nothing is sent. The platform is
// the one TARNWICK_PLATFORM names, as for the program.
//   dashboard-screenshots OUT_DIR NAME WIDTHxHEIGHT

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/table/game_screen.h>
#include <widgetry/font_family.h>
#include <widgetry/hints.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <string>

namespace {

using namespace tarnwick;

// Alternates between the event loop and the thread pool, because a finished worker may post events
// that start more work. The waits are bounded, 20 turns of up to 20 + 50 ms, so a task that never
// ends cannot hang the tool. The last processEvents handles what arrived during the final wait.
void settle() {
  for (int turn = 0; turn < 20; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThreadPool::globalInstance()->waitForDone(50);
  }
  QCoreApplication::processEvents();
}

// Settles before grabbing, so pending layout and loading reach the picture. A written path goes to
// stdout, a failure to stderr, and the caller gets false.
bool save(shell::DunmereApp& app, const QString& file) {
  settle();
  if (!app.window()->grab().save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

void close_popups(shell::DunmereApp& app) {
  // findChildren builds its list before the first dismiss, so closing popups does not disturb the
  // iteration.
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  settle();
}

// Eight rows with levels falling by 4, from 40 down to 12. The wins list reuses the third and
// first of these rows unchanged, so they keep the ranks 3 and 1.
nlohmann::json sample_leaderboard() {
  nlohmann::json level = nlohmann::json::array();
  const char* names[] = {"Mei", "李雷", "Wu", "Hannah", "小明", "Oskar", "Jun", "Aiko"};
  for (int i = 0; i < 8; ++i) {
    level.push_back({{"rank", i + 1},
                     {"user_id", i + 1},
                     {"nickname", names[i]},
                     {"level", 40 - 4 * i},
                     {"avatar", "avatar_" + std::to_string(10 + i) + ".png"}});
  }
  return {{"level", level}, {"wins", nlohmann::json::array({level[2], level[0]})}};
}

// Takes the seven pictures for one language and returns false if any could not be written. The
// language given here sets the dashboard texts, the nickname and the file suffix, but does not
// switch the game itself.
bool shoot(shell::DunmereApp& app, const QString& prefix, const std::string& language) {
  const QString lang = language == "CHN" ? QStringLiteral("chn") : QStringLiteral("eng");
  const auto name = [&](const char* what) {
    return prefix + "_dashboard_" + QString::fromLatin1(what) + "_" + lang + ".png";
  };
  dashboard::DashboardProfile profile;
  profile.user_email = "mei@example.com";
  profile.my_user_id = 1;
  profile.nick_name = language == "CHN" ? "小梅" : "Mei";
  bool ok = true;

  auto d = dashboard::Dashboard::open(profile, language, "pass");
  // save stands to the left of && so that it still runs after an earlier failure; the other way
  // round, one failed picture would skip all later ones.
  ok = save(app, name("stats")) && ok;
  if (auto* tabs = d->popup()->findChild<widgetry::CustomTabbedPanel*>("custom_tabs"))
    tabs->select_tab(1);
  ok = save(app, name("friends")) && ok;
  d->upload_avatar();
  ok = save(app, name("avatar")) && ok;
  close_popups(app);

  // The dashboard is opened anew for each of these pictures, since close_popups has dismissed the
  // one before along with everything over it.
  dashboard::Dashboard::open(profile, language, "pass")->send_feedback();
  ok = save(app, name("feedback")) && ok;
  close_popups(app);
  dashboard::Dashboard::open(profile, language, "pass")->change_password();
  ok = save(app, name("password")) && ok;
  close_popups(app);
  dashboard::Dashboard::open(profile, language, "pass")->delete_account();
  ok = save(app, name("delete")) && ok;
  close_popups(app);

  table::GameScreen* root = settings::shown_root();
  // Without a shown table there is nothing to hold the panel: the leaderboard picture is skipped
  // and the result stays as it was.
  if (root != nullptr) {
    shell::AppState& state = shell::app_state();
    leaderboard_ui::PanelLook look;
    look.avatar_folder = QString::fromStdString(state.facts.avatar_path.string());
    auto* panel = new leaderboard_ui::LeaderBoardPanel(sample_leaderboard(), 20, language, 1, look);
    widgetry::set_pos_hint(panel, widgetry::CENTERED);
    const bool phone = state.facts.device.DEVICE_TYPE == "phone";
    // A phone gives the panel 0.8 of the width, other devices half; the height is the same for
    // both.
    widgetry::set_size_hint(panel, phone ? 0.8 : 0.5, 0.85);
    panel->set_font_name(widgetry::default_font_family());
    panel->set_font_sp(table::table_sizes().font_size);
    root->add_widget(panel);
    ok = save(app, name("leaderboard")) && ok;
    panel->close_panel();
    settle();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
  // it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("TARNWICK_SERVER_URL"))
    qputenv("TARNWICK_SERVER_URL", "http://127.0.0.1:1");
  QApplication qapp(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // Four arguments count the program name. The size must split at "x" into exactly two parts, so
  // "800x600" passes and "800" ends in the usage text and exit code 2.
  const auto size = args.size() == 4 ? args[3].split('x') : QStringList();
  if (size.size() != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR NAME WIDTHxHEIGHT\n", argv[0]);
    return 2;
  }
  QDir().mkpath(args[1]);
  const QString prefix = args[1] + "/" + args[2];
  // One temporary folder serves as both data and home folder. It is deleted when main returns, so
  // it outlasts the app and the storage that use it.
  QTemporaryDir data;

  shell::AppState& state = shell::app_state();
  shell::LoadContext ctx;
  ctx.data_dir = data.path().toStdString();
  ctx.home_dir = data.path().toStdString();
  ctx.probe_timeout = std::chrono::milliseconds(500);
  shell::run_load_sequence(ctx, state);
  shell::apply_default_font(state.facts.default_font);

  // Declared outside the block because the app is destroyed at the block's end, before the
  // services are stopped and the storage is released.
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
    close_popups(app);
    state.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; });
    bool ok = shoot(app, prefix, "ENG");
    // The game's own language changes here, between the two passes, so the table behind the popups
    // changes as well as the dashboard.
    settings::change_gui_language(nullptr);
    ok = shoot(app, prefix, "CHN") && ok;
    code = ok ? 0 : 1;
  }
  state.stop_services();
  state.storage.reset();
  return code;
}
