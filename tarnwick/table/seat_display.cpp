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
  if (!nickname) {
    const auto it = settings.params.find("nickname");
    if (it != settings.params.end() && it->is_string()) nickname = it->get<std::string>();
  }
  const auto& defaults = shell::avatar_files_default();
  if (!avatar_file && n < settings.avatar_files.size()) avatar_file = settings.avatar_files[n];
  const std::vector<std::string> titles =
      app.texts.with([](const shell::LanguageTexts& t) { return t.player_level_titles(); });
  // A level from the server that the titles do not cover shows the first title.
  const std::optional<std::string> title =
      titles.empty() ? std::nullopt
                     : std::optional(titles[static_cast<std::size_t>(
                           title_level_or_default(title_level.value_or(1), titles.size()))]);
  GameScreen* root = current_root();
  if (root == nullptr) return;
  if (nickname && root->player_name_label[n] != nullptr)
    root->player_name_label[n]->set_text(qtext(*nickname));
  if (avatar_file && root->player_img[n] != nullptr)
    root->player_img[n]->set_source(
        qtext(seat_avatar_source(*avatar_file, defaults[n], app.facts.avatar_path)));
  if (title && root->player_title_label[n] != nullptr)
    root->player_title_label[n]->set_text(qtext(*title));
}

}  // namespace tarnwick::table
