#include <platform/device/device_bridge.h>
#include <platform/platform_name.h>

#include <gtest/gtest.h>

namespace {

class DeviceBridgeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::set_platform_name("");
    platform::mobile_stand_in().reset();
  }
};

TEST_F(DeviceBridgeTest, ChoosesTheStandInOnlyForMobilePlatforms) {
  for (const auto& [name, mobile] : std::vector<std::pair<std::string, bool>>{
           {"linux", false}, {"win", false}, {"macosx", false}, {"android", true}, {"ios", true}}) {
    platform::set_platform_name(name);
    // Compares addresses, since both functions return references to static objects.
    const bool is_stand_in = &platform::device_bridge() == &platform::mobile_stand_in();
    EXPECT_EQ(is_stand_in, mobile) << name;
  }
}

TEST_F(DeviceBridgeTest, DesktopHasNoMobileBridge) {
  platform::set_platform_name("linux");
  auto& bridge = platform::device_bridge();
  EXPECT_THROW(bridge.smallest_screen_width_dp(), platform::BridgeUnavailable);
  EXPECT_THROW(bridge.user_interface_idiom(), platform::BridgeUnavailable);
  EXPECT_THROW(bridge.open_url("https://example.org/"), platform::BridgeUnavailable);
  EXPECT_DOUBLE_EQ(bridge.screen_metrics().density, 1.0);
}

TEST_F(DeviceBridgeTest, StandInAnswersAndFailsAsConfigured) {
  platform::set_platform_name("android");
  auto& stand_in = platform::mobile_stand_in();
  platform::MobileStandIn::Facts facts;
  facts.smallest_width_dp = 600;
  facts.idiom = 1;
  stand_in.set_facts(facts);
  // This is the same object as stand_in, so facts set through one reference show up through the
  // other.
  auto& bridge = platform::device_bridge();
  EXPECT_EQ(bridge.smallest_screen_width_dp(), 600);
  EXPECT_EQ(bridge.user_interface_idiom(), 1);
  bridge.open_url("https://example.org/a");
  EXPECT_EQ(stand_in.opened_urls(), std::vector<std::string>{"https://example.org/a"});

  facts.fail_open_url = true;
  stand_in.set_facts(facts);
  EXPECT_THROW(bridge.open_url("https://example.org/b"), platform::BridgeUnavailable);
  facts.fail_bridge = true;
  stand_in.set_facts(facts);
  // The facts still hold the default language "en", so this throw comes from fail_bridge and not
  // from a missing locale.
  EXPECT_THROW(bridge.default_locale_language(), platform::BridgeUnavailable);
  // Still one entry: set_facts keeps the recorded URLs, and the refused second URL was never
  // added.
  EXPECT_EQ(stand_in.opened_urls().size(), 1u);
}

}  // namespace
