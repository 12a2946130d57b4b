#include <assets/asset_names.h>
#include <assets/generator/pictures.h>
#include <assets/tests/gui_app.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each title level shows its own belt; a level past the last keeps the last belt.
TEST(BadgesTest, EachTitleHasItsOwnBelt) {
  assettest::ensure_gui_app();
  std::vector<QImage> belts;
  for (int n = 1; n <= assets::TITLE_BELT_COUNT; ++n) belts.push_back(assetgen::title_belt(n));
  for (std::size_t i = 0; i < belts.size(); ++i) {
    for (std::size_t j = i + 1; j < belts.size(); ++j)
      EXPECT_NE(belts[i], belts[j]) << i + 1 << " " << j + 1;
  }
  EXPECT_EQ(assetgen::title_belt(assets::TITLE_BELT_COUNT + 5), belts.back());
}

// Belts past the tenth title add a gold stripe each to both tails; every stripe stays inside its
// tail, the fifth of the fifteenth belt too.
TEST(BadgesTest, TailStripesLieInsideTheTail) {
  for (int count = 0; count <= 6; ++count) {
    const auto starts = assetgen::belt_tail_stripes(count);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(count));
    for (std::size_t s = 0; s < starts.size(); ++s) {
      EXPECT_GT(starts[s], 0.0) << count << " stripes, stripe " << s;
      EXPECT_LE(starts[s] + assetgen::BELT_STRIPE_WIDTH, 1.0) << count << " stripes, stripe " << s;
      if (s > 0) {
        EXPECT_GT(starts[s], starts[s - 1] + assetgen::BELT_STRIPE_WIDTH);
      }
    }
  }
  assettest::ensure_gui_app();
  // The tails end at y 184 of the picture; nothing gold hangs below them.
  const QImage belt = assetgen::title_belt(15).convertToFormat(QImage::Format_ARGB32);
  for (int y = 185; y < belt.height(); ++y) {
    for (int x = 0; x < belt.width(); ++x) {
      const QColor c = belt.pixelColor(x, y);
      ASSERT_FALSE(c.alpha() > 60 && c.red() > 150 && c.green() > 110 && c.blue() < 90)
          << "gold at " << x << "," << y;
    }
  }
}

}  // namespace
