#include <platform/device/app_links.h>

#include <platform/platform_name.h>

#include <utility>

namespace platform {

std::optional<std::string> DesktopAppLinks::current_intent_data() {
  throw BridgeUnavailable("no Android activity on this platform");
}

void DesktopAppLinks::clear_current_intent_data() {
  throw BridgeUnavailable("no Android activity on this platform");
}

std::optional<std::string> DesktopAppLinks::user_default_text(const std::string&) {
  throw BridgeUnavailable("no iOS user defaults on this platform");
}

void DesktopAppLinks::remove_user_default(const std::string&) {
  throw BridgeUnavailable("no iOS user defaults on this platform");
}

void AppLinkStandIn::set_facts(Facts facts) {
  std::lock_guard lock(mutex_);
  facts_ = std::move(facts);
}

AppLinkStandIn::Facts AppLinkStandIn::facts() const {
  std::lock_guard lock(mutex_);
  return facts_;
}

int AppLinkStandIn::intents_set() const {
  std::lock_guard lock(mutex_);
  return intents_set_;
}

int AppLinkStandIn::defaults_synchronized() const {
  std::lock_guard lock(mutex_);
  return synchronized_;
}

void AppLinkStandIn::reset() {
  std::lock_guard lock(mutex_);
  facts_ = Facts{};
  intents_set_ = 0;
  synchronized_ = 0;
}

// Callers already hold mutex_, which is not recursive, so this must not lock it again. They call
// it before changing anything, so a throw leaves facts and counters as they were.
void AppLinkStandIn::check() const {
  if (facts_.fail_bridge) throw BridgeUnavailable("platform bridge failed");
}

std::optional<std::string> AppLinkStandIn::current_intent_data() {
  std::lock_guard lock(mutex_);
  check();
  return facts_.intent_data;
}

void AppLinkStandIn::clear_current_intent_data() {
  std::lock_guard lock(mutex_);
  check();
  facts_.intent_data.reset();
  ++intents_set_;
}

std::optional<std::string> AppLinkStandIn::user_default_text(const std::string& key) {
  std::lock_guard lock(mutex_);
  check();
  const auto it = facts_.user_defaults.find(key);
  if (it == facts_.user_defaults.end()) return std::nullopt;
  return it->second;
}

// Removing an absent key is no error and still adds one to the counter.
void AppLinkStandIn::remove_user_default(const std::string& key) {
  std::lock_guard lock(mutex_);
  check();
  facts_.user_defaults.erase(key);
  ++synchronized_;
}

AppLinkStandIn& app_link_stand_in() {
  static AppLinkStandIn stand_in;
  return stand_in;
}

AppLinkBridge& app_link_bridge() {
  static DesktopAppLinks desktop;
  // The name is asked anew each time, so a reference kept across a name change still points to the
  // former bridge.
  if (is_mobile()) return app_link_stand_in();
  return desktop;
}

}  // namespace platform
