/*
 * Clicks, resizes and reads pixels of a host window that holds a tour overlay, with a plain button
 * under it to tell whether presses get through. The fixture's base supplies the window, the
 * overlay, a clock moved by hand and the click helpers. A test shows a step, acts at window
 * positions, then checks what the callbacks counted or what was painted. Boxes given to the
 * overlay count y from the bottom of the window, while clicks and pixels count rows from the top.
 */
#include <tarnwick/tour/tests/overlay_window.h>
#include <tarnwick/tour/tour_message.h>
#include <widgetry/rounded_button.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tarnwick::tour::PanelLocation;
using tarnwick::tour::TourCallbacks;
using tarnwick::tour::TourOverlay;
using widgetry::BoxF;

// A button in the middle of the window, under the overlay.
class TourOverlayTest : public tarnwick::tour::testing::OverlayWindowTest {
 protected:
  TourOverlayTest() {
    below = new widgetry::RoundedButton(QStringLiteral("below"), &host);
    place(below, {300, 250, 200, 100});
  }

  // The target spans x 100 to 300 and y 450 to 550, near the top left of the window, so the
  // default place for the panel, below the target, has plenty of room.
  void show_default_step(bool is_last = false) {
    overlay->show_step({100, 450, 200, 100}, QStringLiteral("Tap to change language."), is_last);
  }
  // Takes a fresh grab of the whole host on each call, so the colour is that of all layers blended
  // together.
  QColor pixel(QPoint at) { return widgetry_test::grab_image(host).pixelColor(at); }

  widgetry::RoundedButton* below = nullptr;
};

TEST_F(TourOverlayTest, ANewOverlayIsHiddenAndLetsPressesThrough) {
  EXPECT_FALSE(overlay->showing());
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_EQ(overlay->pad(), 12);
  EXPECT_EQ(overlay->panel_location(), PanelLocation::bottom);
  EXPECT_EQ(overlay->target_rect(), (BoxF{0, 0, 0, 0}));
  // show() ends in the overlay's setVisible(true), which returns early as long as no step was
  // given.
  overlay->show();  // as a container shows what it is given
  EXPECT_FALSE(overlay->isVisible());
  QSignalSpy released(below, &widgetry::RoundedButton::released);
  // The button's box covers y 250 to 350 in a window 600 high, so its centre is row 300 counted
  // from either end.
  click(QPoint(400, 300));
  EXPECT_EQ(released.count(), 1);
}

TEST_F(TourOverlayTest, AStepTakesEveryPressButSkipAndNext) {
  int nexts = 0, skips = 0;
  overlay->set_callbacks({[&] { ++nexts; }, [&] { ++skips; }, {}, {}});
  // The target is the button below; the panel lies under it.
  overlay->show_step({300, 250, 200, 100}, QStringLiteral("Tap to start a new game."));
  ASSERT_TRUE(overlay->isVisible());
  QSignalSpy released(below, &widgetry::RoundedButton::released);
  click(QPoint(400, 300));                // on the outlined target
  click(QPoint(20, 20));                  // on the dimmed screen
  click(centre_in_window(overlay->msg));  // on the panel's text
  EXPECT_EQ(released.count(), 0);
  EXPECT_EQ(nexts + skips, 0);
  // Both clicks come at the same clock time and both count: each button has its own debounce, so
  // Next does not silence Skip.
  click(centre_in_window(overlay->btn_next));
  click(centre_in_window(overlay->btn_skip));
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(skips, 1);

  overlay->hide();
  click(QPoint(400, 300));
  EXPECT_EQ(released.count(), 1) << "hidden again, the press reaches the table";
  click(centre_in_window(overlay->btn_next));
  EXPECT_EQ(nexts, 1);
}

// The ignored tap at 0.29 s must not start a new wait. The third tap comes only 0.01 s after it,
// but 0.30 s after the one that counted, and so counts as well.
TEST_F(TourOverlayTest, TwoTapsOnNextWithinAThirdOfASecondCountOnce) {
  int nexts = 0;
  overlay->set_callbacks({[&] { ++nexts; }, {}, {}, {}});
  show_default_step();
  click(centre_in_window(overlay->btn_next));
  clock.advance(0.29);
  click(centre_in_window(overlay->btn_next));
  EXPECT_EQ(nexts, 1);
  clock.advance(0.01);
  click(centre_in_window(overlay->btn_next));
  EXPECT_EQ(nexts, 2);
}

TEST_F(TourOverlayTest, TheRightButtonReadsDoneOnTheLastStepOnly) {
  show_default_step(/*is_last=*/true);
  EXPECT_EQ(overlay->btn_next->text(), QStringLiteral("Done"));
  EXPECT_EQ(overlay->btn_skip->text(), QStringLiteral("Skip"));
  // The same overlay is reused without hiding it first, so this also proves that Done does not
  // stick from the step before.
  show_default_step();
  EXPECT_EQ(overlay->btn_next->text(), QStringLiteral("Next"));

  overlay->set_language("CHN");
  show_default_step(true);
  EXPECT_EQ(overlay->btn_next->text(), QStringLiteral("完成"));
  // Setting the language it already has is enough to replace Done, since set_language has no check
  // for an unchanged value.
  overlay->set_language("CHN");
  EXPECT_EQ(overlay->btn_next->text(), QStringLiteral("下一步"))
      << "a language switch puts Next on the button until the next step";
  EXPECT_EQ(overlay->btn_skip->text(), QStringLiteral("跳过"));
}

TEST_F(TourOverlayTest, AnUnknownLanguageShowsEnglishAndAnUnknownKeyItself) {
  overlay->set_language("FRA");
  EXPECT_EQ(overlay->btn_skip->text(), QStringLiteral("Skip"));
  EXPECT_EQ(overlay->btn_next->text(), QStringLiteral("Next"));
  EXPECT_EQ(overlay->button_text("back"), QStringLiteral("back"));
  // The constructor must pick the texts from its own argument, without a later set_language.
  TourOverlay chinese("CHN");
  EXPECT_EQ(chinese.btn_skip->text(), QStringLiteral("跳过"));
}

TEST_F(TourOverlayTest, TheStepIsDrawnWhereTheWindowHasItWithThePanelBelow) {
  show_default_step();
  // (100, 450) from the bottom of a 600 high window, 100 high: Qt rows 50 to 150.
  const QColor outline = pixel(QPoint(100, 100));
  EXPECT_GT(outline.red(), 200);
  EXPECT_GT(outline.green(), 200);
  EXPECT_LT(outline.blue(), 80);
  // 65 % of 255 is 165.75, hence 166 in each channel. The spot lies in the far corner, away from
  // outline, arrow and panel.
  EXPECT_TRUE(widgetry_test::near_color(pixel(QPoint(790, 10)), QColor(166, 166, 166), 3))
      << "the dim layer: white under 35 % black";
  // The sample is the target's exact centre. The arrow's tip stops at y 494, which is row 106, so
  // row 100 is still free of yellow.
  EXPECT_TRUE(widgetry_test::near_color(pixel(QPoint(200, 100)), QColor(166, 166, 166), 3))
      << "inside the outline the target is dimmed like the rest";

  const auto& layout = overlay->panel_layout();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->side, PanelLocation::bottom);
  const QRect panel = widgetry::box_geometry_of(overlay->panel);
  EXPECT_EQ(panel.left(), std::lround(layout->panel.x));
  // Flips the bottom-based box to Qt rows: the panel's upper edge is at y + h from the bottom, so
  // it is 600 - y - h from the top.
  EXPECT_EQ(panel.top(), std::lround(600 - layout->panel.y - layout->panel.h));
  EXPECT_GT(panel.top(), 150) << "below the target";
  // The button's geometry is relative to the panel, its parent, and must be moved by the panel's
  // corner before the two can be compared.
  const QRect next = widgetry::box_geometry_of(overlay->btn_next).translated(panel.topLeft());
  EXPECT_TRUE(panel.contains(next));
  // The arrow leaves the panel's top edge for the target's centre.
  ASSERT_TRUE(overlay->arrow());
  EXPECT_NEAR(overlay->arrow()->start.y, layout->panel.y + layout->panel.h, 1e-9);
  EXPECT_NEAR(overlay->arrow()->tip.x, 200, 1e-9);
  EXPECT_NEAR(overlay->arrow()->tip.y, 494, 1e-9);
}

TEST_F(TourOverlayTest, ALocationAboveIsKeptAndHidingClearsTheDrawing) {
  overlay->show_step({300, 100, 200, 50}, QStringLiteral("Tap to play."), false,
                     PanelLocation::top);
  EXPECT_EQ(overlay->panel_location(), PanelLocation::top);
  ASSERT_TRUE(overlay->panel_layout());
  EXPECT_EQ(overlay->panel_layout()->side, PanelLocation::top);
  EXPECT_EQ(overlay->msg->text(), QStringLiteral("Tap to play."));
  overlay->hide();
  EXPECT_FALSE(overlay->panel_layout());
  // With the layer cleared the corner shows the bare white host again, not the 166 grey.
  EXPECT_TRUE(widgetry_test::near_color(pixel(QPoint(790, 10)), Qt::white, 1));
  // A second hide() runs the same clearing on an overlay that has nothing left to clear, and must
  // change nothing.
  overlay->hide();
  EXPECT_FALSE(overlay->showing());
}

TEST_F(TourOverlayTest, AResizeRedrawsAroundTheSameTargetAndIsReported) {
  int resizes = 0;
  overlay->set_callbacks({{}, {}, [&] { ++resizes; }, {}});
  show_default_step();
  const double panel_w = overlay->panel_layout()->panel_w;
  resize_window(1280, 720);
  EXPECT_EQ(resizes, 1);
  // The overlay keeps the rectangle it was given, even though the window grew. Finding the
  // target's new place is up to whoever listens to on_resized.
  EXPECT_EQ(overlay->target_rect(), (BoxF{100, 450, 200, 100}));
  EXPECT_GT(overlay->panel_layout()->panel_w, panel_w);
}

TEST_F(TourOverlayTest, NewCallbacksReleaseTheOldOnes) {
  std::vector<std::string> heard;
  overlay->set_callbacks(
      {[&] { heard.push_back("first next"); }, {}, {}, [&] { heard.push_back("first released"); }});
  overlay->set_callbacks({[&] { heard.push_back("second next"); }, {}, {}, {}});
  show_default_step();
  click(centre_in_window(overlay->btn_next));
  // Comparing the whole list also proves the order, that the release ran once, and that the old
  // Next was not called.
  EXPECT_EQ(heard, (std::vector<std::string>{"first released", "second next"}));
}

}  // namespace
