// The five colour themes of the window and its buttons, and the theme a settings name selects.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tarnwick::shell {

using Rgba = std::array<double, 4>;

struct ThemeColours {
  Rgba window_bg;
  Rgba window_text_color;
  Rgba button_bg;
  Rgba bn_text_color;
  bool operator==(const ThemeColours&) const = default;
};

// The theme names in their order, each with its colours.
const std::array<std::pair<std::string_view, ThemeColours>, 5>& THEMES();

inline constexpr std::string_view DEFAULT_THEME = "Afternoon";

// The colours of a theme name; an unknown name gives the "Afternoon" colours.
ThemeColours theme_colours(std::string_view name);

}  // namespace tarnwick::shell
