/*
 * Keeps the theme table and finds a theme's colours by an exact, case-sensitive match on its name.
 * The table is built on the first call of THEMES() and shared by reference afterwards.
 */
#include <tarnwick/shell/themes.h>

namespace tarnwick::shell {

const std::array<std::pair<std::string_view, ThemeColours>, 5>& THEMES() {
  static const std::array<std::pair<std::string_view, ThemeColours>, 5> themes = {{
      {"Morning",
       {{0.85, 0.9, 0.85, 1}, {0.1, 0.1, 0.1, 1}, {0.3, 0.5, 0.3, 1}, {0.9, 0.1, 0.1, 1}}},
      {"Noon", {{0.85, 0.95, 1, 1}, {0.1, 0.1, 0.1, 1}, {0.3, 0.6, 0.7, 1}, {0.9, 0.1, 0.1, 1}}},
      {"Afternoon",
       {{0.55, 0.5, 0.45, 1}, {0.9, 0.9, 0.9, 1}, {0.45, 0.35, 0.25, 1}, {0.9, 0.9, 0.9, 1}}},
      {"Evening", {{0.9, 0.9, 1, 1}, {0.1, 0.1, 0.1, 1}, {0.2, 0.4, 0.7, 1}, {0.9, 0.9, 0.1, 1}}},
      {"Night", {{0.4, 0.4, 0.4, 1}, {0.9, 0.9, 0.9, 1}, {0.4, 0.4, 0.3, 1}, {1, 1, 1, 1}}},
  }};
  return themes;
}

ThemeColours theme_colours(std::string_view name) {
  for (const auto& [theme, colours] : THEMES())
    if (theme == name) return colours;
  // Recurses once at most, because DEFAULT_THEME is in the table; renaming its row must go
  // together with the constant.
  return theme_colours(DEFAULT_THEME);
}

}  // namespace tarnwick::shell
