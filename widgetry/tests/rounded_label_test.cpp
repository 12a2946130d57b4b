#include <widgetry/metrics.h>
#include <widgetry/rounded_label.h>

#include <testsupport/gui_app.h>

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

class RoundedLabelTest : public testsupport::GuiTest {};

TEST_F(RoundedLabelTest, AlwaysBoldAndInvisibleUntilGivenAColour) {
  widgetry::RoundedLabel label(QStringLiteral("Score"));
  label.set_bold(false);
  EXPECT_TRUE(label.bold());
  EXPECT_EQ(label.box().size(), QSize(100, 50));
  EXPECT_EQ(label.font_size(), widgetry::dp(20));
  EXPECT_EQ(label.corner_radius(), std::vector<double>{0});
  label.set_text(QString());
  const auto corner = [&] { return testsupport::grab_image(label).pixelColor(1, 1); };
  label.setAttribute(Qt::WA_TranslucentBackground);
  label.set_bg_color({0.2, 0.2, 0.2, 1});
  const QColor grey = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
  EXPECT_TRUE(testsupport::near_color(corner(), grey));
  // Rounded corners leave the very corner pixel undrawn.
  label.set_corner_radius({12});
  EXPECT_FALSE(testsupport::near_color(corner(), grey));
  label.set_corner_radius({0});
  label.set_bg_color({0.2, 0.2, 0.2, 0});
  EXPECT_FALSE(testsupport::near_color(corner(), grey));
}

// A caption too wide for its box is drawn just small enough to fit; one that fits keeps its size.
TEST_F(RoundedLabelTest, AFittingCaptionShrinksOnlyWhenItIsTooWide) {
  widgetry::RoundedLabel label(QStringLiteral("Dashboard"));
  label.set_font_size(20);
  label.set_box_size(QSize(300, 50));
  label.set_fit_width(true);
  EXPECT_EQ(label.drawn_pixel_size(), 20);
  label.set_box_size(QSize(70, 50));
  const int shrunk = label.drawn_pixel_size();
  EXPECT_LT(shrunk, 20);
  QFont f = label.font_for_text();
  f.setPixelSize(shrunk);
  EXPECT_LE(QFontMetricsF(f).horizontalAdvance(label.text()), 70);
  label.set_fit_width(false);
  EXPECT_EQ(label.drawn_pixel_size(), 20);
}

// A held caption keeps the size it was last drawn at through a resize of its box, and fits its
// box again once its font size is set; one never drawn holds nothing.
TEST_F(RoundedLabelTest, AHeldCaptionKeepsItsDrawnSizeUntilItsFontIsSet) {
  widgetry::RoundedLabel label(QStringLiteral("Dashboard"));
  label.set_font_size(20);
  label.set_fit_width(true);
  label.set_box_size(QSize(300, 50));
  label.hold_fitted_size();
  label.set_box_size(QSize(70, 50));
  EXPECT_LT(label.drawn_pixel_size(), 20);
  label.set_box_size(QSize(300, 50));
  testsupport::grab_image(label);
  label.hold_fitted_size();
  label.set_box_size(QSize(70, 50));
  EXPECT_EQ(label.drawn_pixel_size(), 20);
  testsupport::grab_image(label);
  EXPECT_EQ(label.drawn_pixel_size(), 20);
  label.set_font_size(20);
  EXPECT_LT(label.drawn_pixel_size(), 20);
}

}  // namespace
