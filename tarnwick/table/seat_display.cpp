/*
 * Fills the name, picture and title of a seat and sets the account buttons. The two update methods
 * differ in how they treat a missing avatar; both pass through show_seat, which works out the
 * values and packs them in a SeatChange. set_seat then writes that change to model_ and the
 * widgets. These methods do not use post(), so they touch the widgets at once, in the caller's
 * thread.
 */
#include <tarnwick/shell/settings.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>
#include <tarnwick/table/table_parts.h>

#include <utility>

namespace tarnwick::table {

void GameScreen::update_player_local_display(game::PlayerNo player_no,
                                             std::optional<std::string> nickname,
                                             std::optional<std::string> avatar_file,
                                             std::optional<long long> title_level) {
  const int player_id = player_no.number();
  if (player_id < 0 || player_id > 3) return;
  const auto n = static_cast<std::size_t>(player_id);
  const shell::Settings settings = state_.settings.get();
  // A given avatar wins over the one in the settings. If the settings list is too short for this
  // seat, the avatar stays empty and the picture shown is not changed.
  if (!avatar_file && n < settings.avatar_files.size()) avatar_file = settings.avatar_files[n];
  show_seat(player_id, std::move(nickname), avatar_file, title_level,
            shell::avatar_files_default()[n]);
}

// A missing avatar becomes an empty string here, not an empty optional. That is no plain file
// name, so the default picture is set, where update_player_local_display would look in the
// settings.
void GameScreen::update_person_display(game::PlayerNo player_no,
                                       std::optional<std::string> nickname,
                                       std::optional<std::string> avatar_file,
                                       std::optional<long long> title_level) {
  // The seats' own defaults after the user's are the computer players' pictures.
  show_seat(player_no.number(), std::move(nickname), avatar_file.value_or(""), title_level,
            shell::avatar_files_default()[0]);
}

void GameScreen::show_seat(int player_id, std::optional<std::string> nickname,
                           const std::optional<std::string>& avatar_file,
                           std::optional<long long> title_level,
                           const std::string& default_avatar) {
  // Checked again because update_person_display passes the seat number on unchecked.
  if (player_id < 0 || player_id > 3) return;
  shell::AppState& app = state_;
  // A missing nickname is replaced by the one in the settings, whichever seat it is.
  if (!nickname) nickname = app.settings.get().params.nickname();
  // A missing level counts as 1, the second title. With five titles, level 4 gives the last one
  // and level 5 falls back to the first. With no titles at all the title stays empty and the label
  // is left alone.
  const std::vector<std::string> titles =
      app.texts.with([](const shell::LanguageTexts& t) { return t.player_level_titles(); });
  // A level from the server that the titles do not cover shows the first title.
  const std::optional<std::string> title =
      titles.empty() ? std::nullopt
                     : std::optional(titles[static_cast<std::size_t>(
                           title_level_or_default(title_level.value_or(1), titles.size()))]);
  SeatChange change;
  change.nickname = nickname;
  if (avatar_file) {
    change.avatar_picture = seat_avatar_source(*avatar_file, default_avatar, app.facts.avatar_path);
    change.avatar_fallback = avatar_picture(default_avatar, default_avatar, app.facts.avatar_path);
  }
  change.title = title;
  set_seat(player_id, change);
}

// A field missing from the change keeps its old value in the model and on the screen.
void GameScreen::set_seat(int seat, const SeatChange& change) {
  if (seat < 0 || seat > 3) return;
  const auto n = static_cast<std::size_t>(seat);
  SeatModel& shown = model_.seats[n];
  if (change.nickname) {
    shown.nickname = *change.nickname;
    if (player_name_label[n] != nullptr) player_name_label[n]->set_text(qtext(shown.nickname));
  }
  // The fallback goes in before the source, so that the load started below already has this seat's
  // fallback.
  if (change.avatar_fallback) {
    shown.avatar_fallback = *change.avatar_fallback;
    if (player_img[n] != nullptr) player_img[n]->set_fallback_source(qtext(shown.avatar_fallback));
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
  // The empty enabled argument changes the caption without touching whether the button can be
  // pressed.
  if (controls.login_caption) set_button(TableButton::login, std::nullopt, *controls.login_caption);
  const auto enable = [this](TableButton button, const std::optional<bool>& enabled) {
    // A control without a value leaves its button as it is.
    if (enabled) set_button(button, *enabled);
  };
  enable(TableButton::dashboard, controls.dashboard_enabled);
  enable(TableButton::save, controls.save_enabled);
  enable(TableButton::load, controls.load_enabled);
  enable(TableButton::history, controls.history_enabled);
  enable(TableButton::friends, controls.friends_enabled);
}

}  // namespace tarnwick::table
