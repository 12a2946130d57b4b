/*
 * Feeds known durations to the histogram and compares its count, maximum and quantiles with values
 * worked out beforehand.
 */
#include <rulewright/selfplay/latency_histogram.h>

#include <gtest/gtest.h>

namespace rulewright::selfplay {
namespace {

using std::chrono::nanoseconds;

TEST(LatencyHistogram, QuantilesWithinOnePercentAndAnExactMaximum) {
  LatencyHistogram h;
  EXPECT_EQ(h.quantile(0.999), nanoseconds(0));
  // 1 µs to 100 µs in 100 ns steps, and one outlier.
  for (int i = 10; i <= 1000; ++i) h.record(nanoseconds(i * 100));
  h.record(nanoseconds(5'000'003));
  EXPECT_EQ(h.count(), 992);
  EXPECT_EQ(h.max(), nanoseconds(5'000'003));
  EXPECT_EQ(h.quantile(1.0), h.max());
  // 0.999 * 992 is 991.008, which rounds up to rank 992.
  EXPECT_EQ(h.quantile(0.999), h.max()) << "the last of 992 is the 99.9th percentile";
  struct Case {
    double q;
    std::int64_t exact;
  };
  // For 0.5 the rank is 496 and its value 50,500; the bucket runs from 50,432 to 50,687, so
  // quantile gives 50,687, within the one percent allowed.
  for (const Case c : {Case{0.5, 50'500}, Case{0.9, 89'800}, Case{0.99, 99'200}}) {
    const auto got = h.quantile(c.q).count();
    EXPECT_GE(got, c.exact) << c.q;
    EXPECT_LE(got, c.exact + c.exact / 100) << c.q;
  }
}

TEST(LatencyHistogram, SmallValuesAreExact) {
  LatencyHistogram h;
  // In order these count as 0, 3, 3, 7 and 127, so 0.6 asks for the third.
  for (int ns : {3, 3, 7, 127, -5}) h.record(nanoseconds(ns));
  EXPECT_EQ(h.quantile(0.2), nanoseconds(0));  // a negative reading counts as 0
  EXPECT_EQ(h.quantile(0.6), nanoseconds(3));
  EXPECT_EQ(h.quantile(0.8), nanoseconds(7));
  EXPECT_EQ(h.max(), nanoseconds(127));
}

}  // namespace
}  // namespace rulewright::selfplay
