/*
 * Checks a button inside a window: its default look, its reaction to press and release, its
 * disabled colours and its scaling. Some changes show at once and others wait. Disabling waits for
 * the next turn of the virtual clock, and a new scale waits until something lays the shapes out
 * again. The tests look at both sides of each such delay. Geometry is read from the box, which is
 * smaller than the widget because the shadow is drawn outside it.
 */
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/float_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_button.h>

#include <testsupport/gui_app.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgetry::Rgba;
using widgetry::RoundedButton;

class RoundedButtonTest : public testsupport::GuiTest {
 protected:
  RoundedButtonTest() {
    window.resize(300, 200);
    button = new RoundedButton(QStringLiteral("OK"));
    window.add_widget(button);
    window.show();
  }
  testsupport::VirtualClock clock;
  widgetry::FloatLayout window;
  RoundedButton* button;
};

TEST_F(RoundedButtonTest, DefaultsAreCentredOwnSizeWithWhiteTextAndBlueFill) {
  EXPECT_EQ(button->box().size(), QSize(100, 50));
  EXPECT_EQ(button->box_geometry().center(), window.rect().center());
  EXPECT_EQ(button->font_size(), widgetry::dp(20));
  EXPECT_EQ(button->color(), (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(button->fill_color(), (Rgba{0.3, 0.6, 0.9, 1}));
  EXPECT_EQ(button->corner_radius(), 20);
  // The shadow lies outside the box and is still drawn: 5 px below the box, dark and translucent.
  const QImage img = testsupport::grab_image(window);
  const QRect b = button->box_geometry();
  // 3 px below the box lies within the 5 px that the shadow sticks out, while 20 px below is bare
  // window.
  const QColor under = img.pixelColor(b.center().x(), b.bottom() + 3);
  const QColor bare = img.pixelColor(b.center().x(), b.bottom() + 20);
  EXPECT_LT(under.lightness(), bare.lightness() - 20);
}

TEST_F(RoundedButtonTest, PressSinksReleaseInsideEmitsAndSlidingOffRestoresWithoutEmitting) {
  button->set_bg_color({1, 0, 0, 0.5});
  QSignalSpy released(button, &RoundedButton::released);
  // Mouse positions count from the widget's corner, but the box is given in window coordinates, so
  // the widget's own position is taken off.
  const QPoint inside = button->box_geometry().center() - button->geometry().topLeft();
  QTest::mousePress(button, Qt::LeftButton, {}, inside);
  // While held down, red drops from 1 to 0.85 and the fill turns opaque whatever alpha was set.
  // The shadow's offset shrinks from 5 to 1, which makes the button look sunk.
  EXPECT_EQ(button->fill_color(), (Rgba{0.85, 0, 0, 1}));
  EXPECT_EQ(button->shapes().shadow.x, 1);
  QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(released.count(), 1);
  EXPECT_EQ(button->fill_color(), (Rgba{1, 0, 0, 0.5}));

  QTest::mousePress(button, Qt::LeftButton, {}, inside);
  // The box is 100 wide, so 200 px to the right of its centre is well outside.
  QTest::mouseRelease(button, Qt::LeftButton, {}, inside + QPoint(200, 0));
  EXPECT_EQ(released.count(), 1) << "a release off the button is no click";
  EXPECT_FALSE(button->is_down());
  EXPECT_EQ(button->fill_color(), (Rgba{1, 0, 0, 0.5}));
  EXPECT_EQ(button->shapes().shadow.x, 5);
}

TEST_F(RoundedButtonTest, DisabledLookComesAtTheNextTurnAndTheColourSurvivesReenabling) {
  // Disabled: a see-through grey of the fill's lightness, and the text faded.
  button->set_bg_color({1, 0, 0, 0.5});
  button->set_text_color({0, 1, 0, 1});
  button->setEnabled(false);
  EXPECT_EQ(button->fill_color(), (Rgba{1, 0, 0, 0.5}));
  clock.run_due();
  // 0.299 is the weight of red in the usual lightness formula, and 0.114 below is that of blue.
  // The alpha becomes 0.35 whether 0.5 or 1 was set.
  EXPECT_EQ(button->fill_color(), (Rgba{0.299, 0.299, 0.299, 0.35}));
  EXPECT_EQ(button->current_text_color(), (Rgba{0, 1, 0, 0.4}));
  button->set_bg_color({0, 0, 1, 1});
  EXPECT_EQ(button->fill_color(), (Rgba{0.114, 0.114, 0.114, 0.35}))
      << "set_bg_color while disabled greys at once";
  // Disabled and enabled again within one turn: both steps run, the last state wins.
  button->setEnabled(true);
  // The clock does not run between these calls, so their delayed steps all come due together.
  button->setEnabled(false);
  button->setEnabled(true);
  clock.run_due();
  EXPECT_EQ(button->fill_color(), (Rgba{0, 0, 1, 1}));
  EXPECT_EQ(button->current_text_color(), (Rgba{0, 1, 0, 1}));
}

TEST_F(RoundedButtonTest, ScaleShowsAtTheNextLayoutAndGrowsUpAndRightVisibly) {
  button->set_scale(2);
  EXPECT_EQ(button->shapes().fill.w, 100) << "scale alone redraws nothing";
  // The radius is already 20; setting it again serves only to lay the shapes out with the new
  // scale.
  button->set_corner_radius(20);
  EXPECT_EQ(button->shapes().fill.w, 200);
  EXPECT_EQ(button->shapes().radius, 40);
  EXPECT_EQ(button->box().size(), QSize(100, 50));
  // At scale 2 the box grows by 50 upwards and 100 to the right with its lower left corner fixed.
  // The widget must cover that area, since Qt clips painting to the widget.
  EXPECT_TRUE(button->geometry().contains(button->box_geometry().adjusted(0, -50, 100, 0)));
}

}  // namespace
