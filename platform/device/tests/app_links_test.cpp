#include <platform/device/app_links.h>
#include <platform/platform_name.h>

#include <gtest/gtest.h>

namespace {

class AppLinksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::set_platform_name("");
    platform::app_link_stand_in().reset();
  }
};

TEST_F(AppLinksTest, TheStandInPlaysOnlyTheMobilePlatforms) {
  for (const auto& [name, mobile] : std::vector<std::pair<std::string, bool>>{
           {"linux", false}, {"win", false}, {"android", true}, {"ios", true}}) {
    platform::set_platform_name(name);
    EXPECT_EQ(&platform::app_link_bridge() == &platform::app_link_stand_in(), mobile) << name;
  }
  platform::set_platform_name("linux");
  // Fetched after the name is set, because the choice is made at the time of the call.
  auto& desktop = platform::app_link_bridge();
  EXPECT_THROW(desktop.current_intent_data(), platform::BridgeUnavailable);
  EXPECT_THROW(desktop.user_default_text(platform::PENDING_DEEP_LINK_KEY),
               platform::BridgeUnavailable);
}

TEST_F(AppLinksTest, StandInKeepsTheIntentAndTheUserDefaults) {
  auto& links = platform::app_link_stand_in();
  // The values fill intent_data, user_defaults and fail_bridge, in that order.
  links.set_facts({std::string("app:/cb?code=1"), {{"k", "v"}}, false});
  EXPECT_EQ(links.current_intent_data(), "app:/cb?code=1");
  links.clear_current_intent_data();
  EXPECT_EQ(links.current_intent_data(), std::nullopt);
  EXPECT_EQ(links.user_default_text("k"), "v");
  links.remove_user_default("k");
  EXPECT_EQ(links.user_default_text("k"), std::nullopt);
  // One clear and one removal were made; the reads around them do not count.
  EXPECT_EQ(links.intents_set(), 1);
  EXPECT_EQ(links.defaults_synchronized(), 1);
  links.set_facts({std::nullopt, {}, true});
  EXPECT_THROW(links.current_intent_data(), platform::BridgeUnavailable);
}

}  // namespace
