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

}  // namespace
