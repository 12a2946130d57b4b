#include <tarnwick/shell/device_class.h>
#include <testsupport/log_capture.h>
#include <widgetry/metrics.h>

#include <gtest/gtest.h>

namespace {

using platform::MobileStandIn;

TEST(DeviceClass, ClassAndSizesPerPlatform) {
  struct Case {
    const char* platform;
    std::optional<int> smallest_width;
    std::optional<int> idiom;
    const char* type;
    double scale, spacing, font, card_width, card_height, overlap;
    const char* banner;
  };
  // Within a class the sizes follow the scale: spacing is 10 at 0.5 and 18 at 0.9. Phones share
  // the desktop's 0.5 but have lower cards, 80 instead of 100. On Android a smallest width of 500
  // is already a tablet and 499 still a phone; on iOS idiom 1 is a tablet, and 0 or no idiom a
  // phone.
  const std::vector<Case> cases = {
      {"linux",
       {},
       {},
       "desktop",
       0.5,
       10,
       12.5,
       65,
       100,
       15,
       "==== Device type: desktop, Mobile: False, Scale factor: 0.5 ===="},
      {"macosx", {}, {}, "desktop", 0.5, 10, 12.5, 65, 100, 15, nullptr},
      {"android",
       500,
       {},
       "tablet",
       0.9,
       18,
       22.5,
       117,
       180,
       27,
       "==== Device type: tablet, Mobile: True, Scale factor: 0.9 ===="},
      {"android", 499, {}, "phone", 0.5, 10, 12.5, 65, 80, 15, nullptr},
      {"ios", {}, 1, "tablet", 0.9, 18, 22.5, 117, 180, 27, nullptr},
      {"ios", {}, 0, "phone", 0.5, 10, 12.5, 65, 80, 15, nullptr},
      {"ios", {}, {}, "phone", 0.5, 10, 12.5, 65, 80, 15, nullptr},
  };
  for (const auto& c : cases) {
    MobileStandIn device;
    MobileStandIn::Facts facts;
    facts.smallest_width_dp = c.smallest_width;
    facts.idiom = c.idiom;
    device.set_facts(facts);
    // Default metrics keep an earlier test's density out of the expected numbers.
    tarnwick::shell::apply_screen_metrics({});
    testsupport::LogCapture cap;
    const auto d = tarnwick::shell::classify_device(c.platform, device);
    const auto s = tarnwick::shell::size_constants(d);
    const std::string label = std::string(c.platform) + " " + c.type;
    EXPECT_EQ(d.DEVICE_TYPE, c.type) << label;
    EXPECT_EQ(d.IS_MOBILE,
              std::string(c.platform) == "android" || std::string(c.platform) == "ios");
    EXPECT_DOUBLE_EQ(d.SIZE_SCALE, c.scale) << label;
    EXPECT_DOUBLE_EQ(s.SPACING_SIZE, c.spacing) << label;
    EXPECT_DOUBLE_EQ(s.FONT_SIZE, c.font) << label;
    EXPECT_DOUBLE_EQ(s.CARD_WIDTH, c.card_width) << label;
    EXPECT_DOUBLE_EQ(s.CARD_HEIGHT, c.card_height) << label;
    EXPECT_DOUBLE_EQ(s.overlap_step_width, c.overlap) << label;
    EXPECT_DOUBLE_EQ(s.overlap_step_height, c.overlap) << label;
    // Where a banner is given it must be the only message; the other cases leave the log
    // unchecked.
    if (c.banner) {
      EXPECT_EQ(cap.messages(), std::vector<std::string>{c.banner}) << label;
    }
  }
}

// The shell's sizes and the widgets' dp and sp are one measure.
TEST(DeviceClass, DensityScalesDpAndSpButNotSpacing) {
  MobileStandIn device;
  // Density 2 and font scale 1.5: dp(65) is 65 * 2 = 130, and sp(10) is 10 * 2 * 1.5 = 30.
  tarnwick::shell::apply_screen_metrics({2.0, 1.5});
  const auto d = tarnwick::shell::classify_device("linux", device);
  const auto s = tarnwick::shell::size_constants(d);
  EXPECT_DOUBLE_EQ(widgetry::dp(65), 130);
  EXPECT_DOUBLE_EQ(widgetry::sp(10), 30);
  EXPECT_DOUBLE_EQ(d.SIZE_SCALE, 0.5);
  EXPECT_DOUBLE_EQ(d.INITIAL_WINDOW_SIZE.width, 1600);
  EXPECT_EQ(d.RUNNING_WINDOW_SIZE, (std::pair<int, int>{800, 600}));
  EXPECT_DOUBLE_EQ(s.SPACING_SIZE, 10);
  EXPECT_DOUBLE_EQ(s.CARD_WIDTH, 130);
  // The 12.5 of a plain desktop times 2 * 1.5.
  EXPECT_DOUBLE_EQ(s.FONT_SIZE, 37.5);
  tarnwick::shell::apply_screen_metrics({});
}

TEST(DeviceClass, AFailingMobileBridgeEndsTheClassification) {
  MobileStandIn device;
  MobileStandIn::Facts facts;
  // A failing bridge must surface as an exception on Android instead of passing for a phone; the
  // same device does not disturb Linux.
  facts.fail_bridge = true;
  device.set_facts(facts);
  EXPECT_THROW(tarnwick::shell::classify_device("android", device), platform::BridgeUnavailable);
  EXPECT_NO_THROW(tarnwick::shell::classify_device("linux", device));
}

}  // namespace
