#include <assets/generator/pip_layout.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A number card shows as many pips as its rank, and reads the same turned half round.
TEST(PipLayoutTest, RankManyPipsInAHalfTurnSymmetricLayout) {
  for (int count = 2; count <= 10; ++count) {
    const auto pips = assetgen::pip_layout(count);
    ASSERT_EQ(pips.size(), static_cast<std::size_t>(count));
    if (count == 7) continue;  // the seven's extra pip sits in the upper half only, by tradition
    for (const auto& pip : pips) {
      const bool mirrored = std::any_of(pips.begin(), pips.end(), [&](const assetgen::Pip& other) {
        return std::abs(other.x - (1 - pip.x)) < 1e-9 && std::abs(other.y - (1 - pip.y)) < 1e-9;
      });
      EXPECT_TRUE(mirrored) << count << " pips: (" << pip.x << ", " << pip.y << ")";
    }
  }
}

TEST(PipLayoutTest, OtherCountsHaveNoPips) {
  for (int count : {-1, 0, 1, 11}) EXPECT_TRUE(assetgen::pip_layout(count).empty()) << count;
}

TEST(PipLayoutTest, NoTwoPipsShareAPlace) {
  for (int count = 2; count <= 10; ++count) {
    const auto pips = assetgen::pip_layout(count);
    for (std::size_t i = 0; i < pips.size(); ++i) {
      for (std::size_t j = i + 1; j < pips.size(); ++j) {
        EXPECT_FALSE(pips[i].x == pips[j].x && pips[i].y == pips[j].y) << count;
      }
    }
  }
}

}  // namespace
