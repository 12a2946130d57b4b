#include <platform/device/device_bridge.h>

#include <platform/platform_name.h>

#include <utility>

namespace platform {

int DesktopDevice::smallest_screen_width_dp() {
  throw BridgeUnavailable("no Android bridge on this platform");
}

std::optional<int> DesktopDevice::user_interface_idiom() {
  throw BridgeUnavailable("no iOS bridge on this platform");
}

std::string DesktopDevice::default_locale_language() {
  throw BridgeUnavailable("no Android bridge on this platform");
}

std::optional<std::vector<std::string>> DesktopDevice::preferred_languages() {
  throw BridgeUnavailable("no iOS bridge on this platform");
}

// Both factors stay at 1.0, so 10 dp comes out as 10 pixels.
ScreenMetrics DesktopDevice::screen_metrics() { return {}; }

void DesktopDevice::open_url(const std::string&) {
  throw BridgeUnavailable("no mobile URL opener on this platform");
}

void MobileStandIn::set_facts(Facts facts) {
  std::lock_guard lock(mutex_);
  facts_ = std::move(facts);
}

MobileStandIn::Facts MobileStandIn::facts() const {
  std::lock_guard lock(mutex_);
  return facts_;
}

std::vector<std::string> MobileStandIn::opened_urls() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

bool MobileStandIn::landscape_kept() const {
  std::lock_guard lock(mutex_);
  return landscape_kept_;
}

void MobileStandIn::reset() {
  std::lock_guard lock(mutex_);
  facts_ = Facts{};
  opened_.clear();
  landscape_kept_ = false;
}

// Returns a copy and releases the lock on return, so open_url and keep_landscape can lock the
// non-recursive mutex_ again afterwards.
MobileStandIn::Facts MobileStandIn::checked() const {
  std::lock_guard lock(mutex_);
  if (facts_.fail_bridge) throw BridgeUnavailable("platform bridge failed");
  return facts_;
}

int MobileStandIn::smallest_screen_width_dp() {
  const auto f = checked();
  if (!f.smallest_width_dp) throw BridgeUnavailable("no screen configuration");
  return *f.smallest_width_dp;
}

std::optional<int> MobileStandIn::user_interface_idiom() { return checked().idiom; }

std::string MobileStandIn::default_locale_language() {
  const auto f = checked();
  if (!f.locale_language) throw BridgeUnavailable("no default locale");
  return *f.locale_language;
}

// No stored list is a normal answer here and comes back as no value, whereas a missing locale
// language throws.
std::optional<std::vector<std::string>> MobileStandIn::preferred_languages() {
  return checked().preferred_languages;
}

ScreenMetrics MobileStandIn::screen_metrics() { return checked().metrics; }

void MobileStandIn::open_url(const std::string& url) {
  const auto f = checked();
  // The URL is recorded after both failure checks, so a failed open leaves no trace in
  // opened_urls().
  if (f.fail_open_url) throw BridgeUnavailable("no activity can open " + url);
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
}

void MobileStandIn::keep_landscape() {
  // Called just for its throw; the returned facts are not needed.
  checked();
  std::lock_guard lock(mutex_);
  landscape_kept_ = true;
}

MobileStandIn& mobile_stand_in() {
  static MobileStandIn stand_in;
  return stand_in;
}

DeviceBridge& device_bridge() {
  static DesktopDevice desktop;
  if (is_mobile()) return mobile_stand_in();
  return desktop;
}

}  // namespace platform
