/*
 * Switches the interface language in two stages: reading, which may fail and then ends with a
 * warning, and rewriting, which starts once both files are in. Fixed captions are swapped by
 * looking the text up in the translation record. Titles, player names and seat markers depend on
 * the game's state, so they are composed anew from the new language's texts. Captions and the
 * user's title change on every table, the other composed texts on the front one.
 */
#include <tarnlog/logger.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/settings_store.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/gui_language.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarnwick::settings {

namespace {

// No direction is passed on, and the same record serves both switches, so a caption needs one
// entry under its Chinese text and one under its English text.
void retext_captions(table::GameScreen& root, const nlohmann::json& translations) {
  root.retranslate_captions(
      [&translations](const std::string& text) { return translated(translations, text); });
}

// chinese describes the language that stays in use, so the user can read the warning.
void warn_language_files(shell::AppState& app, const SettingsHooks& hooks, bool chinese) {
  open_warning_popup(app, hooks.shown_table,
                     chinese ? QStringLiteral("语言文件") : QStringLiteral("Language Files"),
                     chinese ? QStringLiteral("语言文件无法读取，界面语言保持不变。")
                             : QStringLiteral("The language files could not be read, so the "
                                              "language stays as it is."));
}

// The user's own title, on every table.
void rewrite_own_title(shell::AppState& app, table::GameScreen& root,
                       const shell::LanguageTexts& texts) {
  const std::string title = texts.level_title(app.player_records.get().current_title_level);
  root.set_seat(0, {.title = title});
  root.set_records_title(title);
}

// The texts the table composes from the language texts, on the table shown now.
void rewrite_composed_texts(shell::AppState& app, table::GameScreen& root,
                            const shell::LanguageTexts& texts) {
  // The message line is emptied, not translated.
  root.set_message(std::string());
  // Starts at 1 because seat 0 shows the user's own nickname. If the name text is "Player ", seat
  // 2 becomes "Player 2".
  for (int i = 1; i < 4; ++i)
    root.set_seat(i, {.nickname = texts.get_text("player_name_text") + std::to_string(i)});

  const shell::RoundState round = app.round.get();
  const auto markers = seat_marker_texts(
      {round.host_player, round.is_partner_revealed, round.defense_team},
      {texts.get_text("player_host_text"), texts.get_text("player_partner_text_1"),
       texts.get_text("player_partner_text_2")});
  // Seats without a value are skipped, so their labels keep what they show.
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (markers[i]) root.set_seat_label(game::PlayerNo(static_cast<int>(i)), *markers[i]);
}

}  // namespace

std::string toggled_language(const std::string& language) {
  return language == "ENG" ? "CHN" : "ENG";
}

nlohmann::json read_translations(const std::string& path) {
  return shell::read_language_file(path);
}

std::string translated(const nlohmann::json& translations, const std::string& text) {
  const auto it = translations.find(text);
  if (it == translations.end() || !it->is_string()) return text;
  return it->get<std::string>();
}

// With host 2, revealed, and team {2, 0}, seat 2 gets the host text and seat 0 the partner text.
// With team {2}, seat 2 gets the host_alone text instead. Before the reveal only seat 2 gets a
// text, and without a host no seat does.
std::array<std::optional<std::string>, 4> seat_marker_texts(const MarkerRound& round,
                                                            const MarkerTexts& texts) {
  std::array<std::optional<std::string>, 4> out;
  // Player numbers are checked before they become array indexes; one outside 0 to 3 gives no text.
  const auto seat = [](int player) { return player >= 0 && player < 4; };
  if (!round.host_player || !seat(*round.host_player)) return out;
  const int host = *round.host_player;
  out[static_cast<std::size_t>(host)] = texts.host;
  if (!round.is_partner_revealed) return out;
  // An empty team after the reveal counts as a host playing alone, just like a team of one.
  if (round.defense_team.size() > 1) {
    const auto partner = std::find_if(round.defense_team.begin(), round.defense_team.end(),
                                      [host](int p) { return p != host; });
    if (partner != round.defense_team.end() && seat(*partner))
      out[static_cast<std::size_t>(*partner)] = texts.partner;
  } else {
    out[static_cast<std::size_t>(host)] = texts.host_alone;
  }
  return out;
}

void change_gui_language(shell::AppState& app, const SettingsHooks& hooks) {
  const std::string from = app.settings.get().language;
  const std::string to = toggled_language(from);
  TARN_LOG_INFO("Changing GUI language from {} to {}", from, to);

  // Declared outside the try block because the captions are re-texted after it.
  nlohmann::json translations;
  try {
    translations = read_translations(app.facts.language_file);
    // Takes every text of the new language, the start-up captions too, so a table screen built
    // later shows one language; throws, changing nothing, when the file is not complete.
    shell::set_gui_language(app, to, true);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The language stays {}: {}", from, e.what());
    warn_language_files(app, hooks, from == "CHN");
    return;
  }
  // Copies the live language into the record, so it must come after set_gui_language.
  const shell::SettingsRecord params = app.settings.with([](shell::Settings& s) {
    s.params.set_language(s.language);
    return s.params;
  });
  store_params(app, params);

  const std::vector<table::GameScreen*> roots = table_roots(hooks);
  // Captions go first, so the titles and names composed below have the last word on any label both
  // touch.
  for (table::GameScreen* root : roots) retext_captions(*root, translations);
  // Fetched after the switch, so these are the new language's texts.
  const shell::LanguageTexts texts = app.texts.get();
  if (hooks.set_window_title)
    hooks.set_window_title(QString::fromStdString(texts.get_text("window_title")));
  for (table::GameScreen* root : roots) rewrite_own_title(app, *root, texts);
  if (!roots.empty()) rewrite_composed_texts(app, *roots.front(), texts);
}

}  // namespace tarnwick::settings
