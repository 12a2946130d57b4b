/*
 * Checks the help popup from its plain rules up to its behaviour on a table. The first tests call
 * the language, address and link functions directly; the fixture tests show a table, open the
 * popup, tap its tiles and buttons, and read the recorded addresses and tours. Time moves only
 * when a test advances the fixture's clock, so delays are checked without waiting.
 */
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <tarnwick/settings/video_card.h>
#include <tarnwick/shell/game_params.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <widgetry/rounded_button.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::settings::help_links;
using tarnwick::settings::open_help_popup;
using tarnwick::settings::VideoCard;
using tarnwick::settings::testing::SettingsTest;
using tarnwick::table::testing::widgets_of;

TEST(HelpRulesTest, OnlyChnInAnyCaseIsChinese) {
  // Case does not matter, but the whole code must match: the shortened "CH" and the empty text
  // both count as not Chinese.
  for (const char* zh : {"CHN", "chn", "Chn"}) EXPECT_TRUE(tarnwick::settings::help_in_chinese(zh));
  for (const char* en : {"ENG", "", "FRA", "CH"})
    EXPECT_FALSE(tarnwick::settings::help_in_chinese(en)) << en;
}

TEST(HelpRulesTest, TheRulesLinkIsTheBaseAndThePageAsTheyStand) {
  EXPECT_EQ(tarnwick::settings::how_url("https://s.example", false),
            "https://s.example/how?lang=en");
  EXPECT_EQ(tarnwick::settings::how_url("https://s.example", true),
            "https://s.example/how?lang=zh-hans");
}

TEST(HelpRulesTest, TheBuiltInLinksFillInKeyByKey) {
  const nlohmann::json builtin = tarnwick::shell::builtin_game_params();
  const auto& eng = builtin["video"]["eng"];
  const auto& chn = builtin["video"]["chn"];
  // Reads the expected links from the built-in record itself, with demo_1 to demo_4 at indexes 0
  // to 3, so a changed built-in address does not break the test.
  const auto built_in = [](const nlohmann::json& section) {
    tarnwick::settings::HelpLinks links;
    for (int i = 0; i < 4; ++i)
      links.demos[static_cast<std::size_t>(i)] = section["demo_" + std::to_string(i + 1)];
    links.more = section["more"];
    return links;
  };
  const auto expect_links = [](const tarnwick::settings::HelpLinks& got,
                               const tarnwick::settings::HelpLinks& want, const char* name) {
    EXPECT_EQ(got.demos, want.demos) << name;
    EXPECT_EQ(got.more, want.more) << name;
  };
  // Each of these records lacks a usable section for the language asked for, in a different way:
  // an empty object, an array, a text in place of the section, and a section for the other
  // language only. All must give the complete built-in set.
  expect_links(help_links(nlohmann::json::object(), false), built_in(eng), "no video section");
  expect_links(help_links(nlohmann::json::array(), true), built_in(chn), "no record at all");
  expect_links(help_links({{"video", "none"}}, true), built_in(chn), "a video text");
  expect_links(help_links({{"video", {{"chn", builtin["video"]["chn"]}}}}, false), built_in(eng),
               "no English sub-record");

  // One good replacement stands among several unusable entries. The erased demo_3, the demo_4 that
  // is no web address and the numeric `more` each fall back to the built-in link, and the extra
  // demo_9 is ignored, so only index 1 differs from the built-in set.
  nlohmann::json server = builtin;
  server["video"]["eng"]["demo_2"] = "https://videos.example/two";
  server["video"]["eng"].erase("demo_3");
  server["video"]["eng"]["demo_4"] = "javascript:alert(1)";
  server["video"]["eng"]["more"] = 7;
  server["video"]["eng"]["demo_9"] = "https://videos.example/nine";
  auto want = built_in(eng);
  want.demos[1] = "https://videos.example/two";
  expect_links(help_links(server, false), want, "server links with gaps");
}

class HelpPopupTest : public SettingsTest {
 protected:
  HelpPopupTest() { show_table(); }
  std::vector<VideoCard*> cards() const {
    auto found = top_popup()->findChildren<VideoCard*>();
    return {found.begin(), found.end()};
  }
};

TEST_F(HelpPopupTest, OpensInTheLanguageAndEmptiesTheMessageLine) {
  for (const char* language : {"ENG", "CHN"}) {
    start_in(language);
    // The line is given a text first, so finding it empty later proves that opening the popup
    // cleared it.
    widgets_of(root()).message_label->set_text(QStringLiteral("Your turn"));
    widgetry::Popup* popup = open_help_popup(app(), settings_hooks);
    const bool zh = std::string(language) == "CHN";
    EXPECT_EQ(popup->title(), zh ? QStringLiteral("帮助 / Help") : QStringLiteral("Help"));
    EXPECT_TRUE(widgets_of(root()).message_label->text().isEmpty());
    // On the 1280 by 720 window the panel should be 896 by 648, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(popup->panel_rect().width(), 0.7 * 1280, 1);
    EXPECT_NEAR(popup->panel_rect().height(), 0.9 * 720, 1);
    const auto tiles = cards();
    // This stops the test on a wrong count, since the next check indexes into the list.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0]->title_lbl()->text(),
              zh ? QStringLiteral("演示 1：常规游戏流程")
                 : QStringLiteral("Demo 1: Regular Gameplay Walkthrough"));
    for (VideoCard* card : tiles) {
      auto* sign = qobject_cast<widgetry::Label*>(card->thumb());
      ASSERT_NE(sign, nullptr) << "no card has a thumbnail";
      EXPECT_EQ(sign->text(), QStringLiteral("▶"));
    }
    EXPECT_EQ(find<widgetry::RoundedButton>("tour_btn")->text(),
              zh ? QStringLiteral("新手引导") : QStringLiteral("Onboarding Tour"));
    popup->dismiss();
    // Lets the dismissed popup go before the next language opens its own, so the lookups in the
    // second round find the new widgets.
    settle();
  }
}

TEST_F(HelpPopupTest, ATileClosesThePopupAndOpensItsLinkATenthOfASecondLater) {
  nlohmann::json params = tarnwick::shell::builtin_game_params();
  params["video"]["eng"]["demo_3"] = "https://videos.example/three";
  app().game.with([&](tarnwick::shell::GameParams& g) { g.game_params = params; });
  open_help_popup(app(), settings_hooks);
  VideoCard* third = cards()[2];
  tap(third);
  EXPECT_TRUE(open_popups().empty());
  // The two steps add up to 0.11 seconds and so bracket the delay: nothing has opened at 0.09, and
  // the link has opened at 0.11.
  clock.advance(0.09);
  EXPECT_TRUE(opened_urls.empty());
  clock.advance(0.02);
  EXPECT_EQ(opened_urls, std::vector<std::string>{"https://videos.example/three"});
}

TEST_F(HelpPopupTest, TheButtonsOpenTheRulesAndTheListAndStartTheTour) {
  const nlohmann::json builtin = tarnwick::shell::builtin_game_params();
  open_help_popup(app(), settings_hooks);
  tap(find<QWidget>("how_btn"));
  EXPECT_TRUE(open_popups().empty());
  // Moves past the tenth of a second before a link opens, so the rules link is recorded ahead of
  // the one from the next popup.
  clock.advance(0.2);
  open_help_popup(app(), settings_hooks);
  tap(find<QWidget>("more_btn"));
  clock.advance(0.2);
  EXPECT_EQ(opened_urls, (std::vector<std::string>{"https://site.example/how?lang=en",
                                                   builtin["video"]["eng"]["more"]}));
  open_help_popup(app(), settings_hooks);
  // The language changes while the popup is already open, which tells a tour language read at the
  // press from one read at the opening.
  app().settings.with([](tarnwick::shell::Settings& s) { s.language = "CHN"; });
  tap(find<QWidget>("tour_btn"));
  EXPECT_TRUE(open_popups().empty());
  EXPECT_EQ(tours, std::vector<std::string>{"CHN"}) << "the language of the press";
}

TEST_F(HelpPopupTest, ACardWithoutALinkDoesNothing) {
  widgetry::Popup* popup = open_help_popup(app(), settings_hooks);
  auto* card =
      new VideoCard(QStringLiteral("t"), QStringLiteral("s"), "", app(), settings_hooks, popup);
  // The card is placed in the popup by hand, outside its layout, so it needs an explicit size for
  // the tap to land on.
  card->setParent(popup);
  card->resize(200, 80);
  tap(card);
  clock.advance(0.2);
  EXPECT_TRUE(popup->is_open());
  EXPECT_TRUE(opened_urls.empty());
}

// The first popup opens at 0 and closes at 6 seconds, when the second opens. At 10.5 a leftover
// timer from the first would have fired, yet the second must still be open; at 16.1 its own ten
// seconds have passed.
TEST_F(HelpPopupTest, ClosesByItselfAfterTenSecondsAndOnlyItself) {
  widgetry::Popup* first = open_help_popup(app(), settings_hooks);
  clock.advance(6);
  first->dismiss();
  settle();
  widgetry::Popup* second = open_help_popup(app(), settings_hooks);
  clock.advance(4.5);
  EXPECT_TRUE(second->is_open()) << "the first popup's timer is gone with it";
  clock.advance(5.6);
  EXPECT_TRUE(open_popups().empty());
}

TEST_F(HelpPopupTest, WithoutATableTheHelpStillOpens) {
  // With no table there is no message line to clear, and the popup must open all the same.
  settings_hooks.shown_table = nullptr;
  EXPECT_NE(open_help_popup(app(), settings_hooks), nullptr);
  EXPECT_EQ(open_popups().size(), 1u);
}

}  // namespace
