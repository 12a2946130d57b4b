/*
 * Checks that switching the interface language swaps the texts that belong to the program and
 * leaves the rest alone. The first tests call the rule functions directly with plain values. The
 * others show a table, take a snapshot of its named labels, run change_gui_language() and compare
 * a second snapshot with texts worked out from the language files themselves. A snapshot has to be
 * taken after the test has written its own texts and before the switch, or the comparison loses
 * its meaning.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <tarnwick/shell/language_texts.h>
#include <tarnwick/table/tests/game_screen_access.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace {

using tarnwick::settings::change_gui_language;
using tarnwick::settings::MarkerRound;
using tarnwick::settings::seat_marker_texts;
using tarnwick::settings::testing::SettingsTest;
using tarnwick::table::testing::widgets_of;

// Only the exact text "ENG" leads to "CHN". Anything else, including an empty or unknown code,
// leads to "ENG", so a damaged setting recovers with one switch.
TEST(LanguageSwitchRulesTest, TheNextLanguage) {
  EXPECT_EQ(tarnwick::settings::toggled_language("ENG"), "CHN");
  // The lower-case "eng" is in the list because the comparison is case-sensitive: it counts as not
  // English and gives "ENG".
  for (const char* other : {"CHN", "", "eng", "FRA"})
    EXPECT_EQ(tarnwick::settings::toggled_language(other), "ENG") << other;
}

// The record holds each pair in both directions, so one lookup serves both switches. A caption
// that is missing, like "Mei", or whose entry is not a string, like the 3 under "odd", comes back
// unchanged instead of throwing.
TEST(LanguageSwitchRulesTest, ACaptionWithoutATranslationStays) {
  const nlohmann::json record = {{"Play", "出牌"}, {"出牌", "Play"}, {"odd", 3}};
  EXPECT_EQ(tarnwick::settings::translated(record, "Play"), "出牌");
  EXPECT_EQ(tarnwick::settings::translated(record, "出牌"), "Play");
  EXPECT_EQ(tarnwick::settings::translated(record, "Mei"), "Mei");
  EXPECT_EQ(tarnwick::settings::translated(record, "odd"), "odd");
}

TEST(LanguageSwitchRulesTest, TheSeatMarkersFollowTheRound) {
  const tarnwick::settings::MarkerTexts texts{"Host", "Partner", "Host (1 vs 3)"};
  using Markers = std::array<std::optional<std::string>, 4>;
  // A round is given as host seat, whether the partner is known, and the host's team. With {2,
  // false, {2, 3}} seat 3 is in the team but gets no marker, because the flag is false. With {3,
  // true, {0, 3}} the partner is the member who is not the host, seat 0, whatever the order. A
  // team of one host gets the "1 vs 3" text, and seat 7 marks nothing. An empty expected value
  // means four seats without a marker.
  const struct {
    const char* name;
    MarkerRound round;
    Markers expected;
  } cases[] = {
      {"no host", {std::nullopt, false, {}}, {}},
      {"a host, no partner known", {2, false, {2, 3}}, {std::nullopt, std::nullopt, "Host"}},
      {"host and partner known",
       {1, true, {1, 3}},
       {std::nullopt, "Host", std::nullopt, "Partner"}},
      {"the partner listed first",
       {3, true, {0, 3}},
       {"Partner", std::nullopt, std::nullopt, "Host"}},
      {"a host alone", {0, true, {0}}, {"Host (1 vs 3)"}},
      {"a seat out of range", {7, true, {7}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(seat_marker_texts(c.round, texts), c.expected) << c.name;
}

class LanguageSwitchTest : public SettingsTest {
 protected:
  // Every label of the table with its text.
  std::map<QString, QString> texts() const {
    // Labels are keyed by object name, so unnamed ones are left out and two labels sharing a name
    // would leave a single entry.
    std::map<QString, QString> out;
    for (auto* label : root().findChildren<widgetry::Label*>())
      if (!label->objectName().isEmpty()) out[label->objectName()] = label->text();
    return out;
  }

  // The labels whose texts differ, as "name: before -> after".
  static std::vector<std::string> changes(const std::map<QString, QString>& before,
                                          const std::map<QString, QString>& after) {
    std::vector<std::string> out;
    // Only the names in `after` are walked. A label that is new there is reported with "(none)" as
    // its old text, while one that disappeared is not reported at all.
    for (const auto& [name, text] : after) {
      const auto it = before.find(name);
      const QString old = it == before.end() ? QStringLiteral("(none)") : it->second;
      if (old != text)
        out.push_back(name.toStdString() + ": " + old.toStdString() + " -> " + text.toStdString());
    }
    return out;
  }

  static nlohmann::json file(const char* name) {
    return tarnwick::shell::read_language_file(asset_path::must_find(name));
  }
};

TEST_F(LanguageSwitchTest, BackAndForthChangesTheListedTextsAndNothingElse) {
  show_table();
  // Both texts are written before the snapshot: the message is one the switch must clear, the
  // marker one it must keep as no round has a host.
  widgets_of(root()).message_label->set_text(QStringLiteral("Your turn"));
  widgets_of(root()).player_host_label[0]->set_text(QStringLiteral("old marker"));
  const auto english = texts();
  const nlohmann::json chn = file("locales/language_chn.json");
  const nlohmann::json eng = file("locales/language_eng.json");

  change_gui_language(app(), settings_hooks);
  EXPECT_EQ(app().settings.get().language, "CHN");
  EXPECT_EQ(app().settings.get().preferred_language, "zh-hans");
  EXPECT_EQ(stored().at("language"), "CHN");
  const auto chinese = texts();
  // The expectation starts as a copy of the English snapshot, so a label not overwritten below
  // must keep its text; a stray change shows up as a difference.
  std::map<QString, QString> expected = english;
  for (widgetry::Label* w : widgets_of(root()).translatable_widgets) {
    // The caption the English file gives this widget, in Chinese.
    std::string chinese_caption;
    // Looks the widget's English caption up by value to find its key, then takes the same key from
    // the Chinese file. If several keys carry that caption, the last one wins. A key absent from
    // the Chinese file makes at() throw, which fails the test.
    for (const auto& [key, value] : eng.items())
      if (value.is_string() &&
          value.get<std::string>() == english.at(w->objectName()).toStdString())
        chinese_caption = chn.at(key).get<std::string>();
    // An empty result means the widget showed a text that the English file doesn't hold; the test
    // stops here instead of expecting an empty label.
    ASSERT_FALSE(chinese_caption.empty()) << w->objectName().toStdString();
    expected[w->objectName()] = QString::fromStdString(chinese_caption);
  }
  expected["message_label"] = "";
  // The user's title appears in two labels, at the seat and in the title line, and both must show
  // the first entry of the list of level titles.
  expected["player0_title_label"] = QString::fromStdString(chn.at("player_level_titles")[0]);
  expected["title_value_label"] = expected["player0_title_label"];
  // Seats 1 to 3 are named by the translated prefix and their number; seat 0 is the user, whose
  // nickname is not translated and is checked below.
  for (int i = 1; i < 4; ++i)
    expected[QStringLiteral("player%1_nickname_label").arg(i)] =
        QString::fromStdString(chn.at("player_name_text").get<std::string>() + std::to_string(i));
  EXPECT_EQ(changes(expected, chinese), std::vector<std::string>{});
  EXPECT_EQ(chinese.at("player0_nickname_label"), QStringLiteral("Player"));
  EXPECT_EQ(chinese.at("player0_host_label"), QStringLiteral("old marker")) << "no host: kept";
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.back(), QString::fromStdString(chn.at("window_title")));

  change_gui_language(app(), settings_hooks);
  EXPECT_EQ(app().settings.get().language, "ENG");
  EXPECT_EQ(app().settings.get().preferred_language, "en");
  EXPECT_EQ(stored().at("language"), "ENG");
  // Switching back must give the first snapshot again, with two exceptions: the message stays
  // cleared, and the title line holds the first English level title.
  auto back = english;
  back["message_label"] = "";
  back["title_value_label"] = QString::fromStdString(eng.at("player_level_titles")[0]);
  EXPECT_EQ(changes(back, texts()), std::vector<std::string>{});
}

TEST_F(LanguageSwitchTest, TheOtherTableFollowsAndALaterTableIsBuiltInTheNewLanguage) {
  show_table();
  auto* online = new tarnwick::screens::MultiPlayerScreen(
      tarnwick::screens::screen_context(app(), window.size()));
  // The cast relies on show_table() having put `screen` into a ScreenManager; static_cast would
  // not notice another parent. The online table is added but not made current, so it is the table
  // not shown.
  static_cast<widgetry::ScreenManager*>(screen->parentWidget())->add_screen(online);
  widgets_of(online->root).message_label->set_text(QStringLiteral("Waiting for players"));
  change_gui_language(app(), settings_hooks);
  const nlohmann::json chn = file("locales/language_chn.json");
  EXPECT_EQ(widgets_of(online->root).start_button->text().toStdString(),
            chn.at("start_button_text"));
  EXPECT_EQ(widgets_of(online->root).called_label->text().toStdString(), chn.at("call_label_text"));
  EXPECT_EQ(widgets_of(online->root).message_label->text(), QStringLiteral("Waiting for players"))
      << "only the captions of a table not shown";
  EXPECT_EQ(widgets_of(online->root).chat_button->text().toStdString(), chn.at("chat_button_text"));
  EXPECT_EQ(widgets_of(online->root).player_title_label[0]->text().toStdString(),
            chn.at("player_level_titles")[0])
      << "the user's own title, on every table";

  // Built after the switch and never added to the manager, so its Chinese captions can only come
  // from the texts the application holds by now.
  const tarnwick::screens::MultiPlayerScreen later(
      tarnwick::screens::screen_context(app(), window.size()), {}, "later");
  EXPECT_EQ(widgets_of(later.root).called_label->text().toStdString(), chn.at("call_label_text"));
  EXPECT_EQ(widgets_of(later.root).play_button->text().toStdString(), chn.at("play_button_text"));
}

TEST_F(LanguageSwitchTest, ACaptionTheAccountSetFollowsAndKeepsItsLanguageOnTheNextDrawing) {
  show_table();
  tarnwick::shell::AccountControls signed_in;
  // The caption is handed over as account state in English, not written to the button, so the
  // switch has to translate what the table remembers.
  signed_in.login_caption = app().texts.get().get_text("logout_button_text");
  root().set_account_controls(signed_in);
  change_gui_language(app(), settings_hooks);
  const std::string chinese = file("locales/language_chn.json").at("logout_button_text");
  EXPECT_EQ(widgets_of(root()).login_button->text().toStdString(), chinese);
  // The round closes and opens the button: it is drawn again, in the same language.
  root().set_button_disabled(tarnwick::game::TableButton::login, true);
  root().set_button_disabled(tarnwick::game::TableButton::login, false);
  // This second check catches a switch that changed only the button's text: the redraw would then
  // bring the English caption back.
  EXPECT_EQ(widgets_of(root()).login_button->text().toStdString(), chinese);
}

TEST_F(LanguageSwitchTest, AnyLanguageButEnglishSwitchesToEnglish) {
  // Only the language field changes; the texts loaded by the fixture stay English.
  app().settings.with([](tarnwick::shell::Settings& s) { s.language = "FRA"; });
  show_table();
  change_gui_language(app(), settings_hooks);
  EXPECT_EQ(app().settings.get().language, "ENG");
  EXPECT_EQ(app().settings.get().preferred_language, "en");
}

TEST_F(LanguageSwitchTest, HostAndPartnerMarkersAreWrittenInTheNewLanguage) {
  show_table();
  // The round is set after the table was built, so the markers seen below were written by the
  // switch. Seat 1 hosts, seat 2 is the other member of {1, 2} and becomes the partner, and seat 3
  // gets nothing.
  app().round.with([](tarnwick::shell::RoundState& r) {
    r.host_player = 1;
    r.is_partner_revealed = true;
    r.defense_team = {1, 2};
  });
  change_gui_language(app(), settings_hooks);
  const nlohmann::json chn = file("locales/language_chn.json");
  EXPECT_EQ(widgets_of(root()).player_host_label[1]->text().toStdString(),
            chn.at("player_host_text"));
  EXPECT_EQ(widgets_of(root()).player_host_label[2]->text().toStdString(),
            chn.at("player_partner_text_1"));
  EXPECT_TRUE(widgets_of(root()).player_host_label[3]->text().isEmpty());
}

// A switch needs both the Chinese file and the caption record. If either fails to load, nothing
// may change halfway: settings, stored record, labels and loaded texts all stay as they were, and
// a popup tells the user.
TEST_F(LanguageSwitchTest, AMissingOrBrokenFileKeepsTheLanguageAndWarns) {
  const std::string chinese_file = (dir / "language_chn.json").string();
  const std::string record_file = (dir / "language.json").string();
  std::ofstream(chinese_file) << R"({"window_title": "only this"})";
  std::ofstream(record_file) << "{ not json";
  // The paths are copied into the cases before the loop overwrites them in facts, so each case
  // breaks one file and keeps the other at its good path.
  const struct {
    const char* name;
    std::string chinese, record;
  } cases[] = {
      {"no caption record", app().facts.language_file_chn, (dir / "none.json").string()},
      {"a broken caption record", app().facts.language_file_chn, record_file},
      {"no Chinese file", (dir / "none.json").string(), app().facts.language_file},
      {"a Chinese file without its keys", chinese_file, app().facts.language_file},
  };
  show_table();
  const auto record_before = stored();
  for (const auto& c : cases) {
    // A successful switch clears the message, so finding it unchanged shows that the failure was
    // noticed before the table was touched.
    widgets_of(root()).message_label->set_text(QStringLiteral("Your turn"));
    const auto before = texts();
    app().facts.language_file_chn = c.chinese;
    app().facts.language_file = c.record;
    change_gui_language(app(), settings_hooks);
    EXPECT_EQ(app().settings.get().language, "ENG") << c.name;
    EXPECT_EQ(app().settings.get().preferred_language, "en") << c.name;
    EXPECT_EQ(stored(), record_before) << c.name;
    EXPECT_EQ(changes(before, texts()), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(app().texts.get().get_text("window_title"),
              file("locales/language_eng.json").at("window_title"))
        << c.name;
    ASSERT_NE(top_popup(), nullptr) << c.name;
    EXPECT_EQ(top_popup()->title(), QStringLiteral("Language Files")) << c.name;
    // Closed before the next case, so that the popup found there is the one its own failure
    // opened.
    top_popup()->dismiss();
  }
  // Checked once for all the cases: no failed switch reached the window title.
  EXPECT_TRUE(titles.empty());
}

}  // namespace
