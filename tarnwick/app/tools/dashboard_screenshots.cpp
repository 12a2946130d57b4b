// dashboard-screenshots: over the single-player table shown offscreen (table_shots.h) writes
// the dashboard (both tabs), the feedback popup, the password form, the account-deletion
// confirmation, the avatar picker and the leaderboard panel, in English and in Chinese, as PNG
// files <OUT_DIR>/<NAME>_dashboard_{stats,friends,feedback,password,delete,avatar,leaderboard}_
// {eng,chn}.png. The dashboard is built from a sample profile; nothing is sent. The platform is
// the one TARNWICK_PLATFORM names, as for the program.
//   dashboard-screenshots OUT_DIR NAME WIDTHxHEIGHT

#include <tarnwick/app/tools/table_shots.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>
#include <tarnwick/table/game_screen.h>
#include <widgetry/font_family.h>
#include <widgetry/hints.h>

#include <string>

namespace {

using namespace tarnwick;
using table_shots::close_popups;
using table_shots::save_checked;
using table_shots::settle;

// Fills the dashboard and its related popups with sample data and saves a picture of each over the
// running table. main hands shoot to run_table_shots as a callback; shoot receives the
// application, a file prefix and a language. Within it each popup is opened, saved and closed
// before the next, and the leaderboard panel comes last, placed on the table itself. One flag
// gathers the results of the saves.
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

bool shoot(app::DunmereApp& app, const QString& prefix, const std::string& language) {
  const QString lang = table_shots::language_tag(language);
  const auto name = [&](const char* what) {
    return prefix + "_dashboard_" + QString::fromLatin1(what) + "_" + lang + ".png";
  };
  dashboard::DashboardProfile profile;
  profile.user_email = "mei@example.com";
  // The same id as the first sample entry of the leaderboard, Mei, and as the one passed to the
  // panel below.
  profile.my_user_id = 1;
  profile.nick_name = language == "CHN" ? "小梅" : "Mei";
  bool ok = true;

  dashboard::DashboardHooks hooks;
  hooks.shown_table = &app.shown_table();
  auto d = dashboard::Dashboard::open(shell::app_state(), profile, language, "pass", hooks);
  // The save stands to the left of &&, so a failed picture does not keep the later ones from being
  // taken, yet still makes the final result false.
  ok = save_checked(app, name("stats")) && ok;
  // Tabs count from 0, so this is the second one; the picture before relies on the first being
  // shown on opening.
  if (auto* tabs = d->popup()->findChild<widgetry::CustomTabbedPanel*>("custom_tabs"))
    tabs->select_tab(1);
  ok = save_checked(app, name("friends")) && ok;
  // The picker is opened from the dashboard that is still up; only then are the popups closed
  // together.
  d->upload_avatar();
  ok = save_checked(app, name("avatar")) && ok;
  close_popups(app);

  // The previous dashboard was closed with the other popups, so each of the next three pictures
  // starts from a newly opened one.
  dashboard::Dashboard::open(shell::app_state(), profile, language, "pass", hooks)->send_feedback();
  ok = save_checked(app, name("feedback")) && ok;
  close_popups(app);
  dashboard::Dashboard::open(shell::app_state(), profile, language, "pass", hooks)
      ->change_password();
  ok = save_checked(app, name("password")) && ok;
  close_popups(app);
  dashboard::Dashboard::open(shell::app_state(), profile, language, "pass", hooks)
      ->delete_account();
  ok = save_checked(app, name("delete")) && ok;
  close_popups(app);

  table::GameScreen* root = app.shown_table().root();
  if (root != nullptr) {
    shell::AppState& state = shell::app_state();
    leaderboard_ui::PanelLook look;
    look.avatar_folder = QString::fromStdString(state.facts.avatar_path.string());
    // The look is handed over at construction, so the avatar folder has to be set before this.
    auto* panel = new leaderboard_ui::LeaderBoardPanel(sample_leaderboard(), 20, language, 1, look);
    widgetry::set_pos_hint(panel, widgetry::CENTERED);
    const bool phone = state.facts.device.DEVICE_TYPE == "phone";
    widgetry::set_size_hint(panel, phone ? 0.8 : 0.5, 0.85);
    panel->set_font_name(widgetry::default_font_family());
    panel->set_font_sp(table::table_sizes().font_size);
    panel->set_least_sizes(state.facts.sizes.MIN_FONT_SIZE, state.facts.sizes.MIN_BUTTON_HEIGHT);
    root->add_widget(panel);
    ok = save_checked(app, name("leaderboard"), panel) && ok;
    // The panel was added to the table and is closed by its own call; left open, it would lie over
    // whatever is pictured next.
    panel->close_panel();
    settle();
  }
  return ok;
}

}  // namespace

// The result of run_table_shots becomes the exit code of the program.
int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  table_shots::TableShots shots;
  shots.signed_in = true;
  shots.shoot = shoot;
  return table_shots::run_table_shots(tool, shots);
}
