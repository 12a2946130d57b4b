/*
 * Checks that a divider below another widget in a vertical box spans the box's width at a fixed 2
 * pixels, follows a resize and is drawn in its default colour.
 */
#include <widgetry/box_layout.h>
#include <widgetry/custom_divider.h>

#include <testsupport/gui_app.h>

#include <gtest/gtest.h>

namespace {

class CustomDividerTest : public testsupport::GuiTest {};

TEST_F(CustomDividerTest, TakesTheFullWidthAndKeepsItsHeightInAVerticalBox) {
  widgetry::BoxLayout form(widgetry::Orientation::vertical);
  form.resize(300, 100);
  auto* top = new QWidget;
  auto* divider = new widgetry::CustomDivider;
  form.add_widget(top);
  form.add_widget(divider);
  form.show();
  // The upper widget takes the 98 pixels left over, so the divider covers rows 98 and 99; the
  // second is sampled below.
  EXPECT_EQ(divider->geometry(), QRect(0, 98, 300, 2));
  EXPECT_EQ(divider->color(), (widgetry::Rgba{0.9, 0.1, 0.1, 1}));
  EXPECT_TRUE(testsupport::near_color(testsupport::grab_image(form).pixelColor(150, 99),
                                      QColor::fromRgbF(0.9f, 0.1f, 0.1f)));
  form.resize(500, 200);
  EXPECT_EQ(divider->geometry(), QRect(0, 198, 500, 2));
}

}  // namespace
