/*
 * Real panels are built from small JSON answers and examined through their child widgets: texts,
 * tab names, object names, sizes and scroll position. Where a size or position matters, the panel
 * is put into a shown FloatLayout and events are processed, since the layout has to run before the
 * numbers mean anything. The object names "leaderboard_tabs" and "own_row" are part of what the
 * tests rely on. Settings are applied after construction, as the dashboard does it.
 */
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>
#include <testsupport/gui_app.h>

#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/float_layout.h>
#include <widgetry/hints.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace leaderboard_ui {
namespace {

using Json = nlohmann::json;

class LeaderboardPanelTest : public testsupport::GuiTest {};

// The search goes through all levels below the widget and also finds classes derived from Label,
// so captions of buttons may be among the texts.
QStringList texts_of(const QWidget& w) {
  QStringList out;
  for (auto* label : w.findChildren<widgetry::Label*>()) out << label->text();
  return out;
}

TEST_F(LeaderboardPanelTest, ShowsOneTabACategoryWithTheCheckedRowsAndMarksTheOwnRow) {
  const Json results = {
      {"level", Json::array({{{"rank", 2}, {"user_id", 9}, {"nickname", "<b>Li</b>"}, {"level", 8}},
                             {{"rank", 1}, {"user_id", 4}, {"nickname", "Mei"}, {"level", 12}},
                             {{"rank", 3}, {"nickname", ""}, {"level", 2}}})},
      {"wins", Json::array({{{"rank", 1}, {"nickname", "W"}, {"level", 5}}})}};
  // User 4 is Mei in "level". The entry in "wins" has no user_id, so it cannot match and just one
  // row in the whole panel is marked.
  LeaderBoardPanel panel(results, 20, "CHN", 4);
  auto* tabs = panel.findChild<widgetry::CustomTabbedPanel*>("leaderboard_tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tab_names(), (QStringList{"等级", "胜局"}));
  const QStringList texts = texts_of(*tabs->tab_content(0));
  EXPECT_TRUE(texts.contains("Mei"));
  // Shown as it came, as plain text.
  EXPECT_TRUE(texts.contains("<b>Li</b>"));
  EXPECT_EQ(panel.leaderboard().entries_left_out, 1u);
  EXPECT_EQ(panel.findChildren<QWidget*>("own_row").size(), 1);
  EXPECT_EQ(panel.close_button()->text().toStdString(), "关闭");
}

TEST_F(LeaderboardPanelTest, CloseTakesThePanelOffItsParent) {
  widgetry::FloatLayout table;
  // Made with new because closing the panel deletes it; a panel on the stack would be destroyed
  // twice.
  auto* panel = new LeaderBoardPanel(Json::array({{{"rank", 1}, {"nickname", "A"}, {"level", 1}}}),
                                     20, "ENG", std::nullopt);
  table.add_widget(panel);
  QPointer<LeaderBoardPanel> alive(panel);
  emit panel->close_button()->released();
  // Deletion is deferred, and processEvents() does not carry out deferred deletes by itself.
  // Sending that event type explicitly makes the delete happen here, before the QPointer is looked
  // at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(table.managed_children().empty());
}

TEST_F(LeaderboardPanelTest, TheFontSettingsReachEveryText) {
  LeaderBoardPanel panel(Json::array({{{"rank", 1}, {"nickname", "A"}, {"level", 1}}}), 20, "ENG",
                         std::nullopt);
  // The size is set after the labels exist and differs from the default of 16, so a label that was
  // not restyled would show up.
  panel.set_font_sp(23);
  for (auto* label : panel.findChildren<widgetry::Label*>()) {
    // The tab panel's own buttons and placeholder keep the panel's sizes.
    if (qobject_cast<widgetry::RoundedButtonSimple*>(label) != nullptr ||
        label->text() == QStringLiteral("Loading..."))
      continue;
    EXPECT_EQ(label->font_size(), 23) << label->text().toStdString();
  }
}

// A phone at 2 pixels to the dp: the table's font of 12 sp would draw the tabs at 10.8 sp and
// make them 18 dp high; the phone's least sizes hold for them and for Close.
TEST_F(LeaderboardPanelTest, OnAPhoneTheTabsAndCloseKeepTheLeastSizes) {
  widgetry::FloatLayout host;
  host.resize(1280, 720);
  auto* panel = new LeaderBoardPanel(Json::array({{{"rank", 1}, {"nickname", "A"}, {"level", 1}}}),
                                     20, "ENG", std::nullopt);
  host.add_widget(panel);
  // The tabs are drawn at 0.9 of the panel's font: 24 pixels would give 21.6, which the least size
  // of 24 on the next line has to lift.
  panel->set_font_sp(24);
  panel->set_least_sizes(24, 80);
  host.show();
  QCoreApplication::processEvents();
  auto* tabs = panel->findChild<widgetry::CustomTabbedPanel*>();
  ASSERT_NE(tabs, nullptr);
  // Without a tab the loop below would pass without checking anything.
  ASSERT_FALSE(tabs->tab_buttons().empty());
  for (auto* tab : tabs->tab_buttons()) {
    // The small tolerance lets a size through that falls short of 24 by floating-point rounding
    // alone.
    EXPECT_GE(tab->font_size() + 1e-9, 24) << tab->text().toStdString();
    EXPECT_GE(tab->height(), 80) << tab->text().toStdString();
  }
  EXPECT_GE(panel->close_button()->height(), 80);
  EXPECT_EQ(panel->close_button()->font_size(), 24);
}

// On a short screen only some of the 20 rows fit: the list scrolls, and opens with the user's
// row in view, 11th or last.
TEST_F(LeaderboardPanelTest, TheListScrollsAndOpensWithTheOwnRowInView) {
  for (const int own : {11, 20}) {
    SCOPED_TRACE(own);
    Json level = Json::array();
    for (int i = 1; i <= 20; ++i)
      level.push_back(
          {{"rank", i}, {"user_id", i}, {"nickname", "P" + std::to_string(i)}, {"level", 50 - i}});
    widgetry::FloatLayout host;
    host.resize(1280, 720);
    auto* panel = new LeaderBoardPanel(Json{{"level", level}}, 20, "ENG", own);
    // The panel gets 0.85 of 720, or 612 pixels of height. Twenty rows of text at 40 pixels need
    // about 800, so the list cannot show them all.
    widgetry::set_size_hint(panel, 0.8, 0.85);
    host.add_widget(panel);
    panel->set_font_sp(40);
    host.show();
    const std::vector<QScrollArea*> lists = panel->lists();
    ASSERT_EQ(lists.size(), 1u);
    const QWidget* row = panel->findChild<QWidget*>("own_row");
    ASSERT_NE(row, nullptr);
    // The row's rectangle is moved into the viewport's coordinates, where a row scrolled off the
    // top has a negative y. The whole row has to be inside; a partly visible one does not count.
    const auto in_view = [&] {
      const QRect seen = lists[0]->viewport()->rect();
      const QRect at(row->mapTo(lists[0]->viewport(), QPoint(0, 0)), row->size());
      return seen.contains(at);
    };
    // The list can scroll to the row only after it has its size, which may take several rounds of
    // events. The wait ends as soon as the row is in view, or after 5 seconds.
    QElapsedTimer waited;
    waited.start();
    while (!in_view() && waited.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_TRUE(in_view());
    // A maximum of 0 would mean that all rows fit, and the check above would then prove nothing
    // about scrolling.
    EXPECT_GT(lists[0]->verticalScrollBar()->maximum(), 0);
  }
}

}  // namespace
}  // namespace leaderboard_ui
