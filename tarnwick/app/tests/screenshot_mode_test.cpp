/*
 * Checks how command-line arguments become a screenshot request, and how a pixel size with a
 * density becomes phone facts. Parsing answers in two parts, an optional request and an error text
 * that stays empty when nothing is wrong. The tests share no state and need no fixture.
 */
#include <tarnwick/app/screenshot_mode.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::app::parse_arguments;

TEST(ScreenshotArgumentsTest, TheModeTakesAFileAScreenAndASize) {
  // An empty command line is valid: it yields neither a request nor an error.
  EXPECT_FALSE(parse_arguments({}).screenshot);
  EXPECT_TRUE(parse_arguments({}).error.empty());
  const auto shot =
      parse_arguments({"--screenshot", "a.png", "--screen", "multi_player", "--size", "720x1280"});
  ASSERT_TRUE(shot.screenshot);
  EXPECT_EQ(shot.screenshot->file, QStringLiteral("a.png"));
  EXPECT_EQ(shot.screenshot->screen, QStringLiteral("multi_player"));
  EXPECT_EQ(shot.screenshot->size, QSize(720, 1280));
  // With only a file given, the screen falls back to single_player, while size and density stay
  // unset rather than taking a default value.
  const auto plain = parse_arguments({"--screenshot", "b.png"});
  ASSERT_TRUE(plain.screenshot);
  EXPECT_EQ(plain.screenshot->screen, QStringLiteral("single_player"));
  EXPECT_FALSE(plain.screenshot->size);
  EXPECT_TRUE(plain.screenshot->scene.empty());
  const auto scene = parse_arguments({"--screenshot", "c.png", "--scene", "trick"});
  ASSERT_TRUE(scene.screenshot);
  EXPECT_EQ(scene.screenshot->scene, "trick");
  const auto phone =
      parse_arguments({"--screenshot", "p.png", "--size", "2340x1080", "--density", "2.75"});
  ASSERT_TRUE(phone.screenshot);
  // Exact comparison works because 2.75 has an exact binary form.
  EXPECT_EQ(phone.screenshot->density, 2.75);
  EXPECT_FALSE(plain.screenshot->density);
}

TEST(ScreenshotArgumentsTest, APhonesDensityClassesItAsThePlatformWould) {
  const struct {
    QSize pixels;
    double density;
    int smallest_width_dp;
  } cases[] = {{{2340, 1080}, 2.75, 393},
               {{2532, 1170}, 3.0, 390},
               {{1280, 720}, 2.0, 360},
               {{1080, 2340}, 2.75, 393},
               {{2560, 1600}, 2.0, 800}};
  for (const auto& c : cases) {
    // The shorter side counts in either orientation, and the quotient is rounded: 1080 / 2.75 is
    // about 392.7, giving 393.
    const auto facts = tarnwick::app::phone_facts(c.pixels, c.density);
    EXPECT_EQ(facts.smallest_width_dp, c.smallest_width_dp) << c.pixels.width();
    EXPECT_EQ(facts.metrics.density, c.density);
  }
}

TEST(ScreenshotArgumentsTest, AnythingElseIsRefusedWithAReason) {
  // Valid options can still clash: a scene with the splash screen, or a density without a size.
  const std::vector<std::vector<std::string>> refused = {
      {"--screenshot"},
      {"--screenshot", "a.png", "--screen", "dashboard"},
      {"--screenshot", "a.png", "--size", "big"},
      {"--screenshot", "a.png", "--size", "1x1"},
      {"--size", "800x600"},
      {"--screenshot", "a.png", "--scene", "lobby"},
      {"--screenshot", "a.png", "--screen", "splash", "--scene", "deal"},
      {"--scene", "deal"},
      {"--screenshot", "a.png", "--size", "2340x1080", "--density", "many"},
      {"--screenshot", "a.png", "--size", "2340x1080", "--density", "0"},
      {"--screenshot", "a.png", "--density", "2.75"},
      {"--density", "2"},
      {"--verbose"},
  };
  for (const auto& args : refused) {
    const auto parsed = parse_arguments(args);
    // The first argument labels a failure, so no row may be empty.
    EXPECT_FALSE(parsed.error.empty()) << args.front();
  }
}

}  // namespace
