// The screenshot tools over the real table: the game starts offscreen over the built assets
// (settings in a fresh folder, the server TARNWICK_SERVER_URL names, else an unreachable one),
// shows the single-player table at the size asked, and takes its pictures in English, then,
// after the language button's switch, in Chinese. The platform is the one TARNWICK_PLATFORM
// names, as for the program; a size with a density (2340x1080@2.75) is a phone's screen in
// pixels, and the tool then runs on the Android paths with that phone's density, as the program's
// own screenshot mode does.
//   TOOL OUT_DIR NAME WIDTHxHEIGHT[@DENSITY]
#pragma once

#include <tarnwick/app/dunmere_app.h>
#include <testsupport/shots/offscreen_tool.h>

#include <QString>

#include <functional>
#include <string>

namespace tarnwick::table_shots {

struct TableShots {
  bool signed_in = false;  // the session counts as signed in (the account's buttons need it)
  // Once the table is shown, before the pictures.
  std::function<void(app::DunmereApp&)> on_table;
  // The pictures in `language` ("ENG", then "CHN"); each file's name begins with `prefix`.
  std::function<bool(app::DunmereApp&, const QString& prefix, const std::string& language)> shoot;
};

// The tool's run: its exit code (2 for wrong arguments).
int run_table_shots(const testsupport::shots::OffscreenTool& tool, const TableShots& shots);

// Turns the event loop and lets the workers finish, for a few hundred milliseconds.
void settle();
// Settles, then writes the window.
bool save(app::DunmereApp& app, const QString& file);
// The same, then checks `shown` (null: every popup open) as the window shows it
// (testsupport/shots/layout_check.h; buttons at least 40 dp on a phone): false, with the faults
// on standard error, when a text is cut off or a button is too small.
bool save_checked(app::DunmereApp& app, const QString& file, const QWidget* shown = nullptr);
void close_popups(app::DunmereApp& app);

// "eng" or "chn", for file names.
QString language_tag(const std::string& language);

}  // namespace tarnwick::table_shots
