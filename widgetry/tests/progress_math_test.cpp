/*
 * Checks the width of a progress bar and its caption for whole and fractional numbers, including
 * values outside the range and a maximum of zero.
 */
#include <widgetry/progress_math.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using widgetry::Number;

TEST(ProgressMathTest, WidthAndTextFollowTheStoredNumbers) {
  struct Case {
    Number value, max;
    double width, want_width;
    const char* want_text;
  };
  // 30 of 120 over 400 pixels gives 100. Negative values stop at 0, and a double keeps its decimal
  // in the text, so 12.0 does not become 12.
  const std::vector<Case> cases = {
      {0LL, 100LL, 400, 0, "0/100"},
      {30LL, 120LL, 400, 100, "30/120"},
      {150LL, 100LL, 400, 600, "150/100"},  // no upper bound
      {-5LL, 100LL, 400, 0, "-5/100"},
      {12.5, 100LL, 200, 25, "12.5/100"},
      {12.0, 100LL, 200, 24, "12.0/100"},
      {35LL, 0LL, 400, 0, "35/0"},  // a server's max of 0 gives an empty bar
      {35LL, 0.0, 400, 0, "35/0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(widgetry::progress_bar_width(c.value, c.max, c.width), c.want_width);
    EXPECT_EQ(widgetry::progress_text(c.value, c.max).toStdString(), c.want_text);
  }
}

}  // namespace
