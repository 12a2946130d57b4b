#include <testsupport/clock/virtual_clock.h>
#include <widgetry/label.h>
#include <widgetry/labeled_progress_bar.h>

#include <testsupport/gui_app.h>

#include <gtest/gtest.h>

namespace {

class LabeledProgressBarTest : public testsupport::GuiTest {};

TEST_F(LabeledProgressBarTest, FirstTurnShowsEmptyBarAndTextSizeFollowsHeight) {
  testsupport::VirtualClock clock;
  widgetry::LabeledProgressBar bar;
  bar.resize(400, 30);
  clock.run_due();
  EXPECT_EQ(bar.text(), QStringLiteral("0/100"));
  EXPECT_EQ(bar.bar_width(), 0);
  EXPECT_DOUBLE_EQ(bar.label()->font_size(), 12);
  bar.set_max(120LL);
  bar.set_value(30LL);
  EXPECT_EQ(bar.bar_width(), 100);
  EXPECT_EQ(bar.text(), QStringLiteral("30/120"));
  // A bar past its maximum is still drawn: the widget grows to the right of its box.
  bar.set_value(240LL);
  EXPECT_EQ(bar.box().width(), 400);
  EXPECT_GE(bar.width(), 800);
  bar.set_max(0LL);
  EXPECT_EQ(bar.bar_width(), 0);
  EXPECT_EQ(bar.width(), 400);
}

}  // namespace
