/*
 * Draws every built-in avatar, numbered from 1, checks that it is 256 x 256, and compares each
 * pair once, so that two equal pictures fail with both numbers named.
 */
#include <assets/asset_names.h>
#include <assets/generator/pictures.h>
#include <assets/tests/gui_app.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AvatarsTest, EveryBuiltInAvatarIsItsOwnPicture) {
  assettest::ensure_gui_app();
  std::vector<QImage> avatars;
  for (int n = 1; n <= assets::AVATAR_COUNT; ++n) avatars.push_back(assetgen::avatar(n));
  for (std::size_t i = 0; i < avatars.size(); ++i) {
    EXPECT_EQ(avatars[i].size(), QSize(256, 256));
    for (std::size_t j = i + 1; j < avatars.size(); ++j) {
      EXPECT_NE(avatars[i], avatars[j]) << "avatar " << i + 1 << " and " << j + 1;
    }
  }
}

}  // namespace
