/*
 * Checks a manager that shows one named screen at a time and slides from one to the next. The name
 * changes at once, while the positions follow the virtual clock, so the tests advance time to look
 * at the middle and the end of a slide. The screen coming in ignores the mouse until it has
 * arrived, and the one leaving is hidden at the end.
 */
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <testsupport/log_capture.h>
#include <widgetry/screen_manager.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using widgetry::Screen;
using widgetry::ScreenManager;
using widgetry::SlideDirection;

class ScreenManagerTest : public testsupport::GuiTest {
 protected:
  ScreenManagerTest() {
    sm.resize(400, 300);
    sm.set_slide_direction(SlideDirection::up);
    sm.add_screen(first);
    sm.add_screen(second);
  }
  testsupport::VirtualClock clock;
  ScreenManager sm;
  // These initialisers run before the constructor's body, which can therefore already add both
  // screens.
  Screen* first = new Screen(QStringLiteral("splash"));
  Screen* second = new Screen(QStringLiteral("single_player"));
};

TEST_F(ScreenManagerTest, TheFirstScreenAddedIsCurrentAndFillsTheManager) {
  EXPECT_EQ(sm.current(), QStringLiteral("splash"));
  EXPECT_EQ(sm.current_screen(), first);
  EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 300));
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(sm.screen_names(), (QStringList{"splash", "single_player"}));
}

TEST_F(ScreenManagerTest, TheNextScreenSlidesUpOverTheClockAndTakesTouchesAtTheEnd) {
  QSignalSpy finished(&sm, &ScreenManager::transition_finished);
  sm.set_current(QStringLiteral("single_player"));
  EXPECT_EQ(sm.current(), QStringLiteral("single_player")) << "current at once";
  EXPECT_TRUE(sm.in_transition());
  EXPECT_TRUE(second->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The manager is 300 high, so at y = 300 the new screen lies just below the visible area.
  EXPECT_EQ(second->y(), 300) << "enters from below";

  clock.advance(0.2);
  EXPECT_GT(second->y(), 0);
  EXPECT_LT(second->y(), 300);
  EXPECT_LT(first->y(), 0) << "the old screen leaves upwards";

  // With the 0.2 s before, this makes 0.45 s, enough for the slide to end; at 0.2 s it was still
  // under way.
  clock.advance(0.25);
  EXPECT_FALSE(sm.in_transition());
  EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 300));
  EXPECT_TRUE(first->isHidden());
  EXPECT_FALSE(second->testAttribute(Qt::WA_TransparentForMouseEvents));
  ASSERT_EQ(finished.count(), 1);
  // The signal carries the name of the screen that arrived.
  EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("single_player"));
}

TEST_F(ScreenManagerTest, ASwitchDuringASlideFinishesThatSlideFirst) {
  sm.set_current(QStringLiteral("single_player"));
  clock.advance(0.1);
  // Comes 0.1 s into the first slide. That slide is completed on the spot, and a new one starts
  // with the roles exchanged.
  sm.set_current(QStringLiteral("splash"));
  EXPECT_FALSE(second->isHidden()) << "now the one leaving";
  clock.advance(1);
  EXPECT_EQ(sm.current(), QStringLiteral("splash"));
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(ScreenManagerTest, WithoutADurationTheSwitchIsImmediate) {
  sm.set_transition_duration(0);
  // The clock is never advanced here, so the switch must be complete when the call returns.
  sm.set_current(QStringLiteral("single_player"));
  EXPECT_FALSE(sm.in_transition());
  EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 300));
  EXPECT_TRUE(first->isHidden());
}

TEST_F(ScreenManagerTest, AnUnknownNameOrASecondScreenOfTheSameNameChangesNothing) {
  testsupport::LogCapture log;
  sm.set_current(QStringLiteral("multi_player"));
  // The manager refuses this screen but is its parent, so Qt still deletes it along with the
  // manager.
  sm.add_screen(new Screen(QStringLiteral("splash"), &sm));
  EXPECT_EQ(sm.current(), QStringLiteral("splash"));
  EXPECT_EQ(sm.screen_names().size(), 2);
  EXPECT_TRUE(log.contains("No screen named 'multi_player'"));
  EXPECT_TRUE(log.contains("already there"));
}

}  // namespace
