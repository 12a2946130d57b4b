#include <widgetry/metrics.h>
#include <widgetry/rounded_label.h>

#include <testsupport/gui_app.h>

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

}  // namespace
