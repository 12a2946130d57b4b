#include <tarnwick/shell/settings.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::update_player_local_display(int player_id, std::optional<std::string> nickname,
                                             std::optional<std::string> avatar_file,
                                             std::optional<long long> title_level) {
  if (player_id < 0 || player_id > 3) return;
  const auto n = static_cast<std::size_t>(player_id);
  shell::AppState& app = shell::app_state();
  const shell::Settings settings = app.settings.get();
  if (!nickname) nickname = settings.params.nickname();
  const auto& defaults = shell::avatar_files_default();
  if (!avatar_file && n < settings.avatar_files.size()) avatar_file = settings.avatar_files[n];
  const std::vector<std::string> titles =
      app.texts.with([](const shell::LanguageTexts& t) { return t.player_level_titles(); });
  // A level from the server that the titles do not cover shows the first title.
  const std::optional<std::string> title =
      titles.empty() ? std::nullopt
                     : std::optional(titles[static_cast<std::size_t>(
                           title_level_or_default(title_level.value_or(1), titles.size()))]);
  SeatChange change;
  change.nickname = nickname;
  if (avatar_file)
    change.avatar_picture = seat_avatar_source(*avatar_file, defaults[n], app.facts.avatar_path);
  change.title = title;
  set_seat(player_id, change);
}

void GameScreen::set_seat(int seat, const SeatChange& change) {
  if (seat < 0 || seat > 3) return;
  const auto n = static_cast<std::size_t>(seat);
  SeatModel& shown = model_.seats[n];
  if (change.nickname) {
    shown.nickname = *change.nickname;
    if (player_name_label[n] != nullptr) player_name_label[n]->set_text(qtext(shown.nickname));
  }
  // Setting the source loads the picture again.
  if (change.avatar_picture) {
    shown.avatar_picture = *change.avatar_picture;
    if (player_img[n] != nullptr) player_img[n]->set_source(qtext(shown.avatar_picture));
  }
  if (change.title) {
    shown.title = *change.title;
    if (player_title_label[n] != nullptr) player_title_label[n]->set_text(qtext(shown.title));
  }
}

void GameScreen::set_account_controls(const shell::AccountControls& controls) {
  using game::TableButton;
  if (controls.login_caption) set_button(TableButton::login, std::nullopt, *controls.login_caption);
  const auto enable = [this](TableButton button, const std::optional<bool>& enabled) {
    if (enabled) set_button(button, *enabled);
  };
  enable(TableButton::dashboard, controls.dashboard_enabled);
  enable(TableButton::save, controls.save_enabled);
  enable(TableButton::load, controls.load_enabled);
  enable(TableButton::history, controls.history_enabled);
  enable(TableButton::friends, controls.friends_enabled);
}

}  // namespace tarnwick::table
