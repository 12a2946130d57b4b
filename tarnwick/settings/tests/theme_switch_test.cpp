/*
 * Applies themes to a live table and reads the result back from three places: the shell settings,
 * the recorded clear colours and the colours the widgets report. Snapshots taken before a switch
 * show what has to stay as it was: the other plain labels, the stored record and an open popup.
 * The last test needs no table; it disables a free-standing button in each theme and measures its
 * contrast and colour.
 */
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <tarnwick/settings/theme_switch.h>
#include <tarnwick/shell/themes.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <tarnwick/table/theme_rgba.h>
#include <testsupport/log_capture.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using tarnwick::settings::apply_theme;
using tarnwick::settings::testing::SettingsTest;
using tarnwick::table::rgba_of;
using tarnwick::table::testing::widgets_of;

class ThemeSwitchTest : public SettingsTest {
 protected:
  // Every themed widget under `w`, with the fill and the text colour it shows.
  struct Look {
    QString name;
    widgetry::Rgba fill, text;
  };
  // The search covers descendants at any depth but not `w` itself. A button's text colour comes
  // from text_color() and a label's from color(), so one comparison serves both kinds.
  static std::vector<Look> themed_under(QWidget* w) {
    std::vector<Look> out;
    for (auto* b : w->findChildren<widgetry::RoundedButton*>())
      out.push_back({b->objectName(), b->bg_color_value(), b->text_color()});
    for (auto* l : w->findChildren<widgetry::RoundedLabel*>())
      out.push_back({l->objectName(), l->bg_color_value(), l->color()});
    return out;
  }
  // The plain labels that take window_text_color: two single ones and three for each of the four
  // seats, so 2 + 4 * 3 = 14.
  std::vector<widgetry::Label*> status_labels() const {
    std::vector<widgetry::Label*> out = {widgets_of(root()).score_label_2,
                                         widgets_of(root()).message_label};
    for (std::size_t i = 0; i < 4; ++i)
      out.insert(out.end(),
                 {widgets_of(root()).player_name_label[i], widgets_of(root()).player_title_label[i],
                  widgets_of(root()).player_host_label[i]});
    return out;
  }
};

TEST_F(ThemeSwitchTest, EachThemeReachesEveryThemedWidgetOfTheTableAndTheOverlay) {
  show_table();
  // An overlay laid after the screens, as the tour's is.
  auto* overlay = new widgetry::FloatLayout();
  overlay->setObjectName("overlay");
  new widgetry::RoundedButton(QStringLiteral("Next"), overlay);
  app_root->add_widget(overlay);
  // Colours come in the order findChildren returns the labels, so the lists before and after match
  // position by position as long as no label is added or removed in between. Themed and status
  // labels are left out because a switch recolours them.
  const auto plain_colours = [this] {
    std::vector<widgetry::Rgba> out;
    const auto status = status_labels();
    for (auto* l : root().findChildren<widgetry::Label*>())
      if (dynamic_cast<widgetry::Themed*>(l) == nullptr &&
          std::find(status.begin(), status.end(), l) == status.end())
        out.push_back(l->color());
    return out;
  };
  const auto plain_before = plain_colours();
  const auto record = stored();

  // The colour checks below sit in loops that would pass on an empty list, so the table must first
  // prove to hold enough themed widgets.
  ASSERT_GT(themed_under(&root()).size(), 20u);
  for (const auto& [name, colours] : tarnwick::shell::THEMES()) {
    ASSERT_TRUE(apply_theme(app(), settings_hooks, std::string(name)));
    const tarnwick::shell::Settings s = app().settings.get();
    EXPECT_EQ(s.background_theme, name);
    EXPECT_EQ(s.background_color, colours.window_bg);
    EXPECT_EQ(s.button_color, colours.button_bg);
    EXPECT_EQ(s.bn_text_color, colours.bn_text_color);
    EXPECT_EQ(s.window_text_color, colours.window_text_color);
    EXPECT_EQ(clear_colors.back(), rgba_of(colours.window_bg));
    // The overlay hangs from app_root, so a search from the table root would not find it and it is
    // checked separately.
    for (QWidget* under : {static_cast<QWidget*>(&root()), static_cast<QWidget*>(overlay)}) {
      for (const Look& w : themed_under(under)) {
        EXPECT_EQ(w.fill, rgba_of(colours.button_bg)) << name << " " << w.name.toStdString();
        EXPECT_EQ(w.text, rgba_of(colours.bn_text_color)) << name << " " << w.name.toStdString();
      }
    }
    for (widgetry::Label* l : status_labels())
      EXPECT_EQ(l->color(), rgba_of(colours.window_text_color)) << l->objectName().toStdString();
  }
  EXPECT_EQ(plain_colours(), plain_before) << "other plain labels keep their colour";
  EXPECT_EQ(stored(), record) << "a theme is stored only by Default or Apply";
}

TEST_F(ThemeSwitchTest, NightPaintsTheNamedColours) {
  show_table();
  ASSERT_TRUE(apply_theme(app(), settings_hooks, "Night"));
  EXPECT_EQ(clear_colors.back(), (widgetry::Rgba{0.4, 0.4, 0.4, 1}));
  EXPECT_EQ(widgets_of(root()).play_button->bg_color_value(), (widgetry::Rgba{0.4, 0.4, 0.3, 1}));
  EXPECT_EQ(widgets_of(root()).play_button->text_color(), (widgetry::Rgba{1, 1, 1, 1}));
  EXPECT_EQ(widgets_of(root()).called_label->bg_color_value(), (widgetry::Rgba{0.4, 0.4, 0.3, 1}));
  EXPECT_EQ(widgets_of(root()).message_label->color(), (widgetry::Rgba{0.9, 0.9, 0.9, 1}));
}

TEST_F(ThemeSwitchTest, AnUnknownNameOnlyLogs) {
  show_table();
  testsupport::LogCapture log(spdlog::level::info);
  const tarnwick::shell::Settings before = app().settings.get();
  const widgetry::Rgba fill = widgets_of(root()).play_button->bg_color_value();
  EXPECT_FALSE(apply_theme(app(), settings_hooks, "Dusk"));
  EXPECT_TRUE(log.contains("Theme selected: Dusk, theme=None"));
  EXPECT_EQ(app().settings.get().background_theme, before.background_theme);
  EXPECT_EQ(app().settings.get().button_color, before.button_color);
  EXPECT_EQ(widgets_of(root()).play_button->bg_color_value(), fill);
  // Building the table sets no clear colour, so an empty list means the refused name never reached
  // the hook.
  EXPECT_TRUE(clear_colors.empty());

  EXPECT_TRUE(apply_theme(app(), settings_hooks, "Night"));
  EXPECT_TRUE(
      log.contains("Theme selected: Night, theme={'window_bg': [0.4, 0.4, 0.4, 1], "
                   "'window_text_color': [0.9, 0.9, 0.9, 1], 'button_bg': [0.4, 0.4, 0.3, "
                   "1], 'bn_text_color': [1, 1, 1, 1]}"));
}

TEST_F(ThemeSwitchTest, TheOpenSettingsPopupKeepsItsColours) {
  show_table();
  tarnwick::settings::open_settings_popup(app(), settings_hooks);
  auto* apply = find<widgetry::RoundedButton>("apply_button");
  ASSERT_NE(apply, nullptr);
  const widgetry::Rgba fill = apply->bg_color_value();
  auto* chooser = find<widgetry::StyledSpinner>("theme_spinner");
  // The first tap opens the list, the second picks an option. The Apply button is not tapped, so
  // the new settings and table colours come from the choice alone.
  tap(chooser);
  for (widgetry::Button* option : chooser->option_buttons())
    if (option->text() == QStringLiteral("Morning")) tap(option);
  EXPECT_EQ(chooser->text(), QStringLiteral("Morning"));
  EXPECT_EQ(app().settings.get().background_theme, "Morning");
  EXPECT_EQ(widgets_of(root()).play_button->bg_color_value(), (widgetry::Rgba{0.3, 0.5, 0.3, 1}));
  EXPECT_EQ(apply->bg_color_value(), fill);
}

}  // namespace

namespace {

// In every theme a disabled button reads as disabled on the window's background: its text fades
// to at most 60 % of its contrast, or its coloured fill loses most of its colour and moves clearly.
TEST_F(ThemeSwitchTest, ADisabledButtonLooksDisabledInEveryTheme) {
  using widgetry::Rgba;
  // Spread between the strongest and the weakest channel: 0 for a grey, 0.2 for Morning's button
  // fill of 0.3, 0.5, 0.3.
  const auto hue = [](const Rgba& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  for (const auto& [name, colours] : tarnwick::shell::THEMES()) {
    const Rgba behind = tarnwick::table::rgba_of(colours.window_bg);
    const Rgba fill = tarnwick::table::rgba_of(colours.button_bg);
    const Rgba text = tarnwick::table::rgba_of(colours.bn_text_color);
    auto button = std::make_unique<widgetry::RoundedButton>(QStringLiteral("Save"));
    button->set_bg_color(fill);
    button->set_text_color(text);
    button->setEnabled(false);
    clock.run_due();
    // Colours are flattened before they are measured, because a translucent one shows what lies
    // behind it: the fill goes over the window, then the text over that result.
    const Rgba on = widgetry::composite_over(fill, behind);
    const Rgba off = widgetry::composite_over(button->fill_color(), behind);
    const Rgba off_text = widgetry::composite_over(button->current_text_color(), off);
    // The share of the enabled contrast that is left: a fall from 10 to 6 gives 0.6, the highest
    // value that passes on the text alone.
    const double fades = widgetry::contrast_ratio(off_text, off) /
                         widgetry::contrast_ratio(widgetry::composite_over(text, on), on);
    const double moves =
        std::max({std::abs(on.r - off.r), std::abs(on.g - off.g), std::abs(on.b - off.b)});
    // A fill with a spread below 0.1 has too little colour to lose, so there the text has to fade.
    // A spread of 0.2 must drop to 0.08 or less, with at least one channel moving by 0.2.
    const bool greyed = hue(on) >= 0.1 && hue(off) <= 0.4 * hue(on) && moves >= 0.2;
    EXPECT_TRUE(fades <= 0.6 || greyed)
        << name << ": text keeps " << fades << " of its contrast, fill moves " << moves;
  }
}

}  // namespace
