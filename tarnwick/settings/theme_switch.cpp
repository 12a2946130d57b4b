/*
 * Looks a name up in the theme table and passes its four colours on in a fixed order: settings
 * first, then the window's clear colour, then the widgets. The lookup comes before the first
 * change, so an unknown name leaves everything as it was. The chooser's handler goes through the
 * same path and drops the result.
 */
#include <tarnlog/logger.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/theme_switch.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/theme_rgba.h>
#include <widgetry/themed.h>
#include <widgetry/widget_walk.h>

#include <fmt/format.h>

#include <optional>

namespace tarnwick::settings {

namespace {

std::optional<shell::ThemeColours> theme_named(std::string_view name) {
  for (const auto& [theme, colours] : shell::THEMES())
    if (theme == name) return colours;
  return std::nullopt;
}

}  // namespace

std::string theme_text(std::string_view theme_name) {
  const auto theme = theme_named(theme_name);
  if (!theme) return "None";
  std::string out = "{";
  const std::pair<const char*, const shell::Rgba*> entries[] = {
      {"window_bg", &theme->window_bg},
      {"window_text_color", &theme->window_text_color},
      {"button_bg", &theme->button_bg},
      {"bn_text_color", &theme->bn_text_color}};
  for (const auto& [key, colour] : entries) {
    // The text starts as a single brace, so a length above 1 means an entry is already there and
    // needs a separator.
    if (out.size() > 1) out += ", ";
    out += fmt::format("'{}': [{}, {}, {}, {}]", key, (*colour)[0], (*colour)[1], (*colour)[2],
                       (*colour)[3]);
  }
  return out + "}";
}

bool apply_theme(shell::AppState& state, const SettingsHooks& hooks,
                 const std::string& theme_name) {
  // Logged before the lookup is tested, so a refused name also leaves a line, ending in
  // theme=None.
  TARN_LOG_INFO("Theme selected: {}, theme={}", theme_name, theme_text(theme_name));
  const auto theme = theme_named(theme_name);
  if (!theme) return false;
  state.settings.with([&](shell::Settings& s) {
    s.background_theme = theme_name;
    s.background_color = theme->window_bg;
    s.button_color = theme->button_bg;
    s.bn_text_color = theme->bn_text_color;
    s.window_text_color = theme->window_text_color;
  });
  const widgetry::Rgba background = table::rgba_of(theme->window_bg);
  const widgetry::Rgba button = table::rgba_of(theme->button_bg);
  const widgetry::Rgba button_text = table::rgba_of(theme->bn_text_color);
  const widgetry::Rgba text = table::rgba_of(theme->window_text_color);
  if (hooks.set_clear_color) hooks.set_clear_color(background);

  table::GameScreen* root = shown_root(hooks);
  // With no table shown there is nothing to repaint, but the settings have changed, so this still
  // counts as success.
  if (root == nullptr) return true;
  for (QWidget* w : widgetry::walk(root)) {
    if (auto* themed = dynamic_cast<widgetry::Themed*>(w)) {
      themed->set_text_color(button_text);
      themed->set_bg_color(button);
    }
  }
  // The plain status labels are not Themed, so the walk passes them by and the root colours them
  // with the window's text colour.
  root->set_text_color(text);
  return true;
}

void on_theme_selected(shell::AppState& state, const SettingsHooks& hooks,
                       const QString& theme_name) {
  apply_theme(state, hooks, theme_name.toStdString());
}

}  // namespace tarnwick::settings
