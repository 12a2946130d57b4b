// The password field's eye shows over the popups' own fills: the widget library's popup and the
// window colour of every theme, which the game's popups take as their background.
#include <assets/generator/pictures.h>
#include <assets/tests/gui_app.h>
#include <tarnwick/shell/themes.h>
#include <widgetry/popup.h>

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Undoes the sRGB curve for one channel in 0 to 1, since luminance has to be summed from linear
// light; values up to 0.04045 lie on the curve's straight part.
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The three weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Sorting the two luminances makes the argument order irrelevant: equal colours give 1, black
// against white gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the icon's visible pixels that stand out from `bg` at 3:1 or more.
double share_at_three_to_one(const QImage& icon, const QColor& bg) {
  int visible = 0, standing_out = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      // Pixels less than half opaque, such as faint soft edges, count neither for nor against the
      // icon.
      if (c.alphaF() < 0.5) continue;
      ++visible;
      const double a = c.alphaF();
      // Blends the pixel over the background first, because a half-transparent pixel is seen as
      // the mix and not as its own colour.
      const QColor over =
          QColor::fromRgbF(static_cast<float>(c.redF() * a + bg.redF() * (1 - a)),
                           static_cast<float>(c.greenF() * a + bg.greenF() * (1 - a)),
                           static_cast<float>(c.blueF() * a + bg.blueF() * (1 - a)));
      if (contrast(over, bg) >= 3.0) ++standing_out;
    }
  }
  // An icon with no visible pixel scores 0 instead of dividing by zero, so a blank picture fails
  // the test.
  return visible == 0 ? 0.0 : static_cast<double>(standing_out) / visible;
}

TEST(EyeIcon, StandsOutOnEveryPopupBackground) {
  assettest::ensure_gui_app();
  struct Background {
    std::string name;
    QColor color;
  };
  const auto& popup = widgetry::Popup::DEFAULT_BACKGROUND;
  std::vector<Background> backgrounds = {
      {"widget popup", QColor::fromRgbF(static_cast<float>(popup.r), static_cast<float>(popup.g),
                                        static_cast<float>(popup.b))}};
  for (const auto& [name, colours] : tarnwick::shell::THEMES()) {
    const auto& bg = colours.window_bg;
    backgrounds.push_back(
        {std::string(name), QColor::fromRgbF(static_cast<float>(bg[0]), static_cast<float>(bg[1]),
                                             static_cast<float>(bg[2]))});
  }
  for (bool open : {false, true}) {
    const QImage icon = assetgen::eye_icon(open).convertToFormat(QImage::Format_ARGB32);
    // The same picture is measured on each background; a little over a third of its visible pixels
    // must stand out on every one.
    for (const auto& bg : backgrounds) {
      EXPECT_GE(share_at_three_to_one(icon, bg.color), 0.35)
          << (open ? "open" : "closed") << " eye on " << bg.name;
    }
  }
}

}  // namespace
