/*
 * Checks where the switch's knob lies for given boxes, and that a click only reports a release
 * while the owner decides the state, which then shows in the track colour and the pixels.
 */
#include <widgetry/colored_switch.h>

#include <testsupport/gui_app.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgetry::BoxF;

TEST(SwitchKnobTest, KnobIsNineTenthsOfTheShorterSideAtEitherEnd) {
  struct Case {
    BoxF box;
    bool active;
    BoxF knob;
  };
  // In a 100x40 box the knob is 0.9 * 40 = 36 wide, centred with 2 above and below, and starts at
  // 0 or at 100 - 36 = 64. In the 20x50 box it is 18, so y is 10 + (50 - 18) / 2 = 26.
  for (const Case& c :
       {Case{{0, 0, 100, 40}, false, {0, 2, 36, 36}}, Case{{0, 0, 100, 40}, true, {64, 2, 36, 36}},
        Case{{10, 10, 20, 50}, false, {10, 26, 18, 18}},
        Case{{10, 10, 20, 50}, true, {12, 26, 18, 18}}}) {
    const BoxF k = widgetry::switch_knob(c.box, c.active);
    EXPECT_NEAR(k.x, c.knob.x, 1e-9);
    EXPECT_NEAR(k.y, c.knob.y, 1e-9);
    EXPECT_NEAR(k.w, c.knob.w, 1e-9);
    EXPECT_NEAR(k.h, c.knob.h, 1e-9);
  }
}

class ColoredSwitchTest : public testsupport::GuiTest {};

TEST_F(ColoredSwitchTest, PressAndReleaseLeaveActiveToTheOwner) {
  widgetry::ColoredSwitch sw;
  sw.resize(100, 40);
  sw.show();
  QSignalSpy released(&sw, &widgetry::ColoredSwitch::released);
  QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_EQ(released.count(), 1);
  // The click was reported but must not switch anything by itself; only set_active() does.
  EXPECT_FALSE(sw.active());
  EXPECT_EQ(sw.track_color(), (widgetry::Rgba{0.7, 0.7, 0.7, 1}));
  sw.set_active(true);
  EXPECT_EQ(sw.track_color(), (widgetry::Rgba{0.3, 0.8, 0.3, 1}));
  // The knob is drawn at the right end: white there, green at the left end.
  const QImage img = testsupport::grab_image(sw);
  // When on, the knob spans x 64 to 100, so 82 is its centre and 20 lies on the bare track.
  EXPECT_TRUE(testsupport::near_color(img.pixelColor(82, 20), Qt::white));
  EXPECT_TRUE(testsupport::near_color(img.pixelColor(20, 20), QColor::fromRgbF(0.3f, 0.8f, 0.3f)));
}

}  // namespace
