/*
 * Starts the real application offscreen on its single-player table and lets a tool take pictures
 * of it in two languages. run_table_shots reads the arguments, loads the shared application state
 * from a temporary folder, opens the table, runs the tool's on_table once and then its shoot
 * twice, with the language switch between. The save functions settle the event loop and the worker
 * pool first, so that late results are in the picture. The application is destroyed before the
 * services stop and the storage is released.
 */
#include <tarnwick/app/screenshot_mode.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/app/tools/table_shots.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/shell/default_font.h>
#include <tarnwick/shell/load_sequence.h>
#include <testsupport/shots/layout_check.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <vector>

namespace tarnwick::table_shots {

void settle() {
  // A finished worker may leave an event behind, and an event may start another worker, so the two
  // take turns. With idle workers the rounds pass quickly; with busy ones each takes about 70 ms,
  // some 1.4 s for all twenty.
  for (int turn = 0; turn < 20; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThreadPool::globalInstance()->waitForDone(50);
  }
  QCoreApplication::processEvents();
}

bool save(app::DunmereApp& app, const QString& file) {
  settle();
  return testsupport::shots::save_png(*app.window(), file);
}

bool save_checked(app::DunmereApp& app, const QString& file, const QWidget* shown) {
  bool ok = save(app, file);
  // A least size of 0 lets a button of any size pass off the phone.
  const double least =
      shell::app_state().facts.device.DEVICE_TYPE == "phone" ? widgetry::dp(40) : 0;
  std::vector<const QWidget*> checked;
  if (shown != nullptr) checked.push_back(shown);
  for (const auto* popup : app.window()->findChildren<widgetry::Popup*>())
    if (shown == nullptr && popup->isVisible()) checked.push_back(popup);
  for (const QWidget* w : checked)
    ok = testsupport::shots::report_layout_faults(*w, least, file) && ok;
  return ok;
}

void close_popups(app::DunmereApp& app) {
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  settle();
}

QString language_tag(const std::string& language) {
  return language == "CHN" ? QStringLiteral("chn") : QStringLiteral("eng");
}

int run_table_shots(const testsupport::shots::OffscreenTool& tool, const TableShots& shots) {
  const auto args = tool.arguments(3, 3, "OUT_DIR NAME WIDTHxHEIGHT[@DENSITY]");
  const QStringList screen = args ? (*args)[2].split('@') : QStringList();
  const QStringList size = screen.isEmpty() ? QStringList() : screen[0].split('x');
  if (size.size() != 2 || screen.size() > 2) return 2;
  if (screen.size() == 2) {
    bool number = false;
    const double density = screen[1].toDouble(&number);
    if (!number || density < 0.75 || density > 5) return 2;
    app::ScreenshotRequest phone;
    phone.size = QSize(size[0].toInt(), size[1].toInt());
    phone.density = density;
    // Comes before the load sequence, so the start already runs as on the phone.
    app::stand_in_for_phone(phone);
  }
  if (qEnvironmentVariableIsEmpty("TARNWICK_SERVER_URL"))
    qputenv("TARNWICK_SERVER_URL", "http://127.0.0.1:1");
  const QString prefix = (*args)[0] + "/" + (*args)[1];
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
    app::AppOptions options;
    options.make_sound_output = [] { return std::make_unique<app::SilentSoundOutput>(); };
    options.first_run_language = false;
    app::DunmereApp app(state, {}, options);
    app.build();
    // Without transitions a picture cannot catch a screen halfway through its change.
    app.sm->set_transition_duration(0);
    app.window()->resize(size[0].toInt(), size[1].toInt());
    app.window()->show();
    settle();
    app.load_gui_single();
    settle();
    // The notice of a missing audio device would cover the pictures.
    close_popups(app);
    // Set after the table has loaded and before on_table, which can therefore count on a signed-in
    // session.
    if (shots.signed_in) state.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; });
    if (shots.on_table) shots.on_table(app);
    bool ok = shots.shoot(app, prefix, "ENG");
    settings::change_gui_language(app.state(), app.settings_hooks());
    // "CHN" only tells shoot what to expect and how to name its files; the switch above is what
    // changes the window. The call stands before `&& ok`, so the Chinese pictures are taken even
    // after an English failure.
    ok = shots.shoot(app, prefix, "CHN") && ok;
    code = ok ? 0 : 1;
  }
  state.stop_services();
  state.storage.reset();
  return code;
}

}  // namespace tarnwick::table_shots
