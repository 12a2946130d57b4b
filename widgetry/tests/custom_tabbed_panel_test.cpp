/*
 * Drives a three-tab panel through clicks and direct selection, and checks what its content area
 * holds, how the header buttons look and which notifications go out. The fixture records
 * tab_switched signals as "index:name" in heard, and some tests also install a switch callback
 * that hands content in. Selecting a tab without content shows a "Loading..." placeholder and
 * notifies, unless dispatch is off; stored content is shown quietly while the cache is on. Dropped
 * content is not deleted, which two tests follow through QPointer.
 */
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/label.h>
#include <widgetry/metrics.h>

#include <testsupport/gui_app.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using widgetry::CustomTabbedPanel;

class CustomTabbedPanelTest : public testsupport::GuiTest {
 protected:
  CustomTabbedPanelTest() {
    panel.resize(320, 200);
    panel.show();
    // Members are built before this body runs, so the selection of tab 0 made while the panel is
    // constructed is missing from heard.
    QObject::connect(&panel, &CustomTabbedPanel::tab_switched, [this](int i, const QString& n) {
      heard.push_back(std::to_string(i) + ":" + n.toStdString());
    });
  }
  void tap(int index) {
    auto* btn = panel.tab_buttons().at(static_cast<std::size_t>(index));
    QTest::mouseClick(btn, Qt::LeftButton, {}, btn->rect().center());
  }
  QWidget* shown() const {
    // Gives null for an empty content area and also for more than one child, so a leftover widget
    // fails a test just as a missing one does.
    const auto kids = panel.content_area()->managed_children();
    return kids.size() == 1 ? kids[0] : nullptr;
  }
  bool shows_placeholder() const {
    // qobject_cast gives null both for a null pointer and for a widget of another type, so an
    // empty area does not count as a placeholder.
    auto* l = qobject_cast<widgetry::Label*>(shown());
    return l != nullptr && l->text() == QStringLiteral("Loading...");
  }
  CustomTabbedPanel panel{{"Stats", "Board", "Feedback"}, 18};
  std::vector<std::string> heard;
};

TEST_F(CustomTabbedPanelTest, FirstTabIsSelectedInTheConstructorWithThePlaceholder) {
  EXPECT_TRUE(heard.empty()) << "the first notification came before anyone listened";
  EXPECT_EQ(panel.selected_tab_index(), 0);
  EXPECT_TRUE(shows_placeholder());
  ASSERT_EQ(panel.tab_buttons().size(), 3u);
  EXPECT_EQ(panel.tab_buttons()[0]->background_color(), CustomTabbedPanel::ACTIVE_TAB);
  EXPECT_EQ(panel.tab_buttons()[1]->background_color(), CustomTabbedPanel::INACTIVE_TAB);
  EXPECT_EQ(panel.tab_header_bar()->geometry().height(), static_cast<int>(widgetry::dp(30)));
  const QRect a = panel.tab_buttons()[0]->geometry(), b = panel.tab_buttons()[1]->geometry();
  // The width left after the gaps need not divide by three, so neighbouring tabs may differ by a
  // pixel.
  EXPECT_NEAR(a.width(), b.width(), 1);
  // QRect::right() is left + width - 1, so one more has to come off to get the gap itself.
  EXPECT_EQ(b.left() - a.right() - 1, static_cast<int>(widgetry::dp(5)));
}

TEST_F(CustomTabbedPanelTest, TapWithoutContentNotifiesAndContentHandedInReplacesPlaceholder) {
  int callbacks = 0;
  // Content is handed in from inside the switch, so the panel has to swap the placeholder for it
  // before tap returns.
  panel.set_on_switch([&](CustomTabbedPanel& p, int index, const QString&) {
    ++callbacks;
    p.set_tab_content(index, new QWidget);
  });
  tap(1);
  EXPECT_EQ(heard, std::vector<std::string>{"1:Board"});
  EXPECT_EQ(callbacks, 1);
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown(), panel.tab_content(1));
  EXPECT_EQ(panel.tab_buttons()[1]->background_color(), CustomTabbedPanel::ACTIVE_TAB);
  // A tab with content shows it again and notifies nobody.
  tap(0);
  // Tab 0 had no content, so the tap on it notified and the callback filled it. Tab 1 has its
  // widget already and adds nothing, which leaves two entries in heard.
  tap(1);
  EXPECT_EQ(shown(), panel.tab_content(1));
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(CustomTabbedPanelTest, ContentForAnotherTabWaitsAndDispatchFalseSelectsQuietly) {
  auto* board = new QWidget;
  panel.set_tab_content(1, board);
  EXPECT_TRUE(shows_placeholder());
  EXPECT_FALSE(board->isVisible());
  panel.select_tab(0, false);  // the selected tab without dispatch: nothing
  panel.select_tab(2, false);
  EXPECT_EQ(panel.selected_tab_index(), 2);
  EXPECT_TRUE(shows_placeholder());
  panel.select_tab(1);
  EXPECT_EQ(shown(), board);
  EXPECT_TRUE(heard.empty());
  // Neither 5 nor -1 names one of the three tabs, so tab 1 stays selected. The widget gets the
  // panel as its parent, which deletes it whether or not a tab takes it.
  panel.set_tab_content(5, new QWidget(&panel));
  panel.select_tab(-1);
  EXPECT_EQ(panel.selected_tab_index(), 1);
}

TEST_F(CustomTabbedPanelTest, WithoutCacheEverySelectionAsksAgain) {
  panel.set_cache_contents(false);
  panel.set_tab_content(0, new QWidget);
  EXPECT_NE(shown(), nullptr);
  EXPECT_FALSE(shows_placeholder());
  // Tab 0 is selected already, yet with the cache off the tap drops its content and asks for it
  // again.
  tap(0);
  EXPECT_TRUE(shows_placeholder());
  EXPECT_EQ(panel.tab_content(0), nullptr);
  EXPECT_EQ(heard, std::vector<std::string>{"0:Stats"});
}

// With the cache off a listener hands the same widget back in on every selection; the panel
// never deletes what it was handed, so the widget outlives its drops and deferred deletes.
TEST_F(CustomTabbedPanelTest, ContentHandedBackInWithoutCacheStaysAlive) {
  panel.set_cache_contents(false);
  auto* stats = new QWidget;
  QPointer<QWidget> alive(stats);
  panel.set_on_switch([&](CustomTabbedPanel& p, int index, const QString&) {
    if (index == 0) p.set_tab_content(0, stats);
  });
  panel.set_tab_content(0, stats);
  for (int round = 0; round < 2; ++round) {
    panel.select_tab(1);
    panel.select_tab(0);
    // Carries out pending deleteLater calls for all objects; had dropping the content scheduled
    // one, alive would turn null here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive) << "round " << round;
    EXPECT_EQ(shown(), stats);
  }
}

// Content replaced by set_tab_content, or left out when the tabs change, belongs to its owner
// still; an owner that deletes a stored widget leaves the tab without content.
TEST_F(CustomTabbedPanelTest, ReplacedContentIsDroppedNotDeleted) {
  auto* first = new QWidget;
  auto* second = new QWidget;
  QPointer<QWidget> first_alive(first);
  QPointer<QWidget> second_alive(second);
  panel.set_tab_content(0, first);
  panel.set_tab_content(0, second);
  panel.set_tab_names({QStringLiteral("Stats"), QStringLiteral("Board")});
  panel.build_tabs();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(first_alive);
  ASSERT_TRUE(second_alive);
  EXPECT_FALSE(first->isVisible());
  // The dropped widget is hidden but still a child of the panel, so it would go with the panel if
  // its owner did not delete it first.
  EXPECT_EQ(first->parentWidget(), &panel);

  panel.set_tab_content(1, second);
  panel.select_tab(1);
  EXPECT_EQ(shown(), second);
  delete second;
  EXPECT_EQ(panel.tab_content(1), nullptr);
  // Tab 1 is selected already, but with its content gone it asks again; this is the "1:Board"
  // entry, as the selection before the delete found content and notified nobody.
  panel.select_tab(1);
  EXPECT_TRUE(shows_placeholder());
  // The rebuilt tabs start without content, so tab 0 asked first.
  EXPECT_EQ(heard, (std::vector<std::string>{"0:Stats", "1:Board"}));
  delete first;
}

TEST_F(CustomTabbedPanelTest, EmptyPanelAndContentBackgroundColour) {
  CustomTabbedPanel empty;
  EXPECT_TRUE(empty.tab_buttons().empty());
  EXPECT_TRUE(empty.content_area()->managed_children().empty());
  panel.set_content_background_color({0.5, 0.5, 0.5, 0.4});
  panel.resize(400, 300);
  EXPECT_EQ(panel.content_background_color(), (widgetry::Rgba{0.5, 0.5, 0.5, 0.4}));
}

}  // namespace
