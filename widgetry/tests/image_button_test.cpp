/*
 * Checks an image button inside a shown window: its fading when disabled, its hover overlay and
 * its released signal. Pointer moves are sent to the window in window coordinates, where the
 * button covers 50 to 99 on both axes. A change of the enabled state reaches the opacity only on
 * the clock's next turn, so the tests call run_due before they expect the new value.
 */
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/float_layout.h>
#include <widgetry/image_button.h>

#include <testsupport/gui_app.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgetry::ImageButton;

class ImageButtonTest : public testsupport::GuiTest {
 protected:
  ImageButtonTest() {
    window.resize(200, 200);
    window.show();
    button = new ImageButton;
    window.add_widget(button);
    // Qt moves a widget to (0, 0) when it gets a new parent, so the position is set after adding.
    button->move(50, 50);
  }
  void move_pointer(QPoint p) { QTest::mouseMove(&window, p); }
  testsupport::VirtualClock clock;
  widgetry::FloatLayout window;
  ImageButton* button;
};

TEST_F(ImageButtonTest, DefaultIsFiftyPixelsOpaqueAndDisabledFadesAtTheNextTurn) {
  EXPECT_EQ(button->box().size(), QSize(50, 50));
  EXPECT_TRUE(button->source().isEmpty());
  clock.run_due();
  EXPECT_EQ(button->opacity(), 1.0);
  button->setEnabled(false);
  EXPECT_EQ(button->opacity(), 1.0);
  clock.run_due();
  EXPECT_EQ(button->opacity(), 0.1);
  button->setEnabled(true);
  clock.run_due();
  EXPECT_EQ(button->opacity(), 1.0);
}

TEST_F(ImageButtonTest, OverlayFollowsEdgeCrossingsAndRespectsHoverEnabled) {
  move_pointer({10, 10});
  EXPECT_FALSE(button->hovered());
  move_pointer({60, 60});
  EXPECT_TRUE(button->hovered());
  EXPECT_TRUE(button->hover_overlay_shown());
  move_pointer({70, 70});  // within: nothing changes
  EXPECT_TRUE(button->hover_overlay_shown());
  // Hover off while over the button: state and overlay stay until hover is on again.
  button->set_hover_enabled(false);
  move_pointer({5, 5});
  EXPECT_TRUE(button->hovered());
  EXPECT_TRUE(button->hover_overlay_shown());
  button->set_hover_enabled(true);
  // This move lies outside the button, so the state that went stale while hover was off is
  // corrected here.
  move_pointer({6, 6});
  EXPECT_FALSE(button->hovered());
  EXPECT_FALSE(button->hover_overlay_shown());
  // With hover off from the start the overlay never shows.
  button->set_hover_enabled(false);
  move_pointer({60, 60});
  EXPECT_FALSE(button->hover_overlay_shown());
}

TEST_F(ImageButtonTest, WidgetOutsideAnyShownWindowIgnoresPointerMoves) {
  // This button is neither shown nor in a window. Its 50 x 50 box at the origin would contain (10,
  // 10), so position alone would make it hovered.
  ImageButton loose;
  loose.move(0, 0);
  move_pointer({10, 10});
  EXPECT_FALSE(loose.hovered());
}

TEST_F(ImageButtonTest, ReleaseOnTheButtonEmitsReleased) {
  QSignalSpy released(button, &ImageButton::released);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(released.count(), 1);
}

}  // namespace
