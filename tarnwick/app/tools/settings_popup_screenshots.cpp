// settings-popup-screenshots: over the single-player table shown offscreen (table_shots.h) writes
// the settings popup (and its avatar grid and music chooser) and the help popup in English, then,
// after the language button's switch, in Chinese, as PNG files
// <OUT_DIR>/<NAME>_{settings,avatars,music,help}_{eng,chn}.png.
// The platform is the one TARNWICK_PLATFORM names, as for the program.
//   settings-popup-screenshots OUT_DIR NAME WIDTHxHEIGHT

#include <tarnwick/app/tools/table_shots.h>
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_popup.h>

#include <string>

namespace {

using namespace tarnwick;
using table_shots::save;

// Both popups and the avatar grid over the settings in the current language, each closed after
// its picture.
bool shoot(app::DunmereApp& app, const QString& prefix, const std::string& language_code) {
  const QString language = table_shots::language_tag(language_code);
  bool ok = true;
  const auto settings = settings::open_settings_popup(app.state(), app.settings_hooks());
  ok = save(app, prefix + "_settings_" + language + ".png") && ok;
  settings::select_avatar_popup(settings, settings->player_name_list.front());
  ok = save(app, prefix + "_avatars_" + language + ".png") && ok;
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  settings::choose_music(settings::open_settings_popup(app.state(), app.settings_hooks()));
  ok = save(app, prefix + "_music_" + language + ".png") && ok;
  for (auto* popup : app.window()->findChildren<widgetry::Popup*>()) popup->dismiss();
  widgetry::Popup* help = settings::open_help_popup(app.state(), app.settings_hooks());
  ok = save(app, prefix + "_help_" + language + ".png") && ok;
  help->dismiss();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  table_shots::TableShots shots;
  shots.shoot = shoot;
  return table_shots::run_table_shots(tool, shots);
}
