/*
 * Checks how a player's picture entry and a title level become something to show. Both picture
 * functions take the entry, a fallback file name and the avatar folder, and an entry they refuse
 * gives the fallback inside that folder. The difference between them is that the seat version
 * passes an http or https address through unchanged, while the avatar version refuses it.
 */
#include <tarnwick/table/seat_pictures.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::avatar_picture;
using tarnwick::table::seat_avatar_source;
using tarnwick::table::title_belt_file_name;

TEST(SeatPicturesTest, OnlyABareFileNameNamesAnAvatar) {
  // The refused rows cover an empty entry, parent steps, an absolute path, both kinds of slash, a
  // drive prefix and an address; a space inside a bare name is accepted.
  const std::filesystem::path folder = "/assets/avatars";
  const struct {
    const char* entry;
    const char* shown;
  } cases[] = {
      {"avatar_05.png", "/assets/avatars/avatar_05.png"},
      {"my cat.jpg", "/assets/avatars/my cat.jpg"},
      {"", "/assets/avatars/avatar_22.png"},
      {"..", "/assets/avatars/avatar_22.png"},
      {"../../etc/passwd", "/assets/avatars/avatar_22.png"},
      {"/home/u/.ssh/id_rsa", "/assets/avatars/avatar_22.png"},
      {"sub\\dir.png", "/assets/avatars/avatar_22.png"},
      {"C:avatar.png", "/assets/avatars/avatar_22.png"},
      {"https://example.com/a.png", "/assets/avatars/avatar_22.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(avatar_picture(c.entry, "avatar_22.png", folder), c.shown) << c.entry;
}

// A seat at an online table may show the server's picture address; a path stays refused.
TEST(SeatPicturesTest, ASeatLoadsAnHttpAddressButNoPath) {
  const std::filesystem::path folder = "/assets/avatars";
  const struct {
    const char* entry;
    const char* shown;
  } cases[] = {
      {"https://example.com/a.png", "https://example.com/a.png"},
      {"http://127.0.0.1:8000/media/a.png", "http://127.0.0.1:8000/media/a.png"},
      {"file:///etc/passwd", "/assets/avatars/avatar_22.png"},
      {"/home/u/a.png", "/assets/avatars/avatar_22.png"},
      {"avatar_05.png", "/assets/avatars/avatar_05.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(seat_avatar_source(c.entry, "avatar_22.png", folder), c.shown) << c.entry;
}

TEST(SeatPicturesTest, TheBeltOfATitleLevelFallsBackToTheFirstOutsideTheBelts) {
  EXPECT_EQ(title_belt_file_name(0), "title_belt_1.png");
  EXPECT_EQ(title_belt_file_name(3), "title_belt_4.png");
  // The file number is the level plus one, so level 15 is the last with a belt of its own; 16 and
  // negative levels get belt 1.
  EXPECT_EQ(title_belt_file_name(15), "title_belt_16.png");
  EXPECT_EQ(title_belt_file_name(16), "title_belt_1.png");
  EXPECT_EQ(title_belt_file_name(-1), "title_belt_1.png");
  EXPECT_EQ(title_belt_file_name(1LL << 40), "title_belt_1.png");
}

}  // namespace
