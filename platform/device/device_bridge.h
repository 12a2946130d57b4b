// The device facts and services that differ per platform: screen size class, device idiom, locale,
// screen density and opening an address through the platform. Android and iOS answer through their
// bridges; on desktop those calls fail, and on this machine a stand-in plays the mobile platforms.
#pragma once

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A platform bridge call that cannot be made here (no bridge, a class that cannot be reached).
class BridgeUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// dp(x) = x * density; sp(x) = x * density * font_scale.
struct ScreenMetrics {
  double density = 1.0;
  double font_scale = 1.0;
};

class DeviceBridge {
 public:
  virtual ~DeviceBridge() = default;
  // Android: the activity configuration's smallest screen width in dp.
  virtual int smallest_screen_width_dp() = 0;
  // iOS: the current device's interface idiom (1 is the pad); no value when it reports none.
  virtual std::optional<int> user_interface_idiom() = 0;
  // Android: the default locale's language code ("zh", "en").
  virtual std::string default_locale_language() = 0;
  // iOS: the user's preferred language tags, most preferred first; no value when not stored.
  virtual std::optional<std::vector<std::string>> preferred_languages() = 0;
  virtual ScreenMetrics screen_metrics() = 0;
  // Android: an ACTION_VIEW intent; iOS: the application's openURL. Throws when it fails.
  virtual void open_url(const std::string& url) = 0;
  // Android: the activity's requested orientation becomes sensor landscape; iOS: the window
  // allows the landscape orientations only. A phone's table has no portrait layout.
  virtual void keep_landscape() = 0;
};

// Desktop systems: no mobile bridge; the display density is handled by Qt itself.
class DesktopDevice : public DeviceBridge {
 public:
  int smallest_screen_width_dp() override;
  std::optional<int> user_interface_idiom() override;
  std::string default_locale_language() override;
  std::optional<std::vector<std::string>> preferred_languages() override;
  ScreenMetrics screen_metrics() override;
  void open_url(const std::string& url) override;
  void keep_landscape() override {}  // a window, which the user sizes
};

// Behaves as an Android or iOS device would; tests and this machine set what it answers.
// Thread-safe. An unset value, or a `fail_bridge` stand-in, answers as a missing bridge does.
class MobileStandIn : public DeviceBridge {
 public:
  struct Facts {
    // Unless set: a phone of 360 dp at density 2, 720 pixels wide.
    std::optional<int> smallest_width_dp = 360;
    std::optional<int> idiom;  // no value: the device reports no idiom
    std::optional<std::string> locale_language = std::string("en");
    std::optional<std::vector<std::string>> preferred_languages;
    ScreenMetrics metrics{2.0, 1.0};
    bool fail_bridge = false;
    bool fail_open_url = false;
  };

  void set_facts(Facts facts);
  Facts facts() const;
  std::vector<std::string> opened_urls() const;
  bool landscape_kept() const;
  void reset();

  int smallest_screen_width_dp() override;
  std::optional<int> user_interface_idiom() override;
  std::string default_locale_language() override;
  std::optional<std::vector<std::string>> preferred_languages() override;
  ScreenMetrics screen_metrics() override;
  void open_url(const std::string& url) override;
  void keep_landscape() override;

 private:
  Facts checked() const;  // throws BridgeUnavailable while fail_bridge is set
  mutable std::mutex mutex_;
  Facts facts_;
  std::vector<std::string> opened_;
  bool landscape_kept_ = false;
};

// The bridge of the platform that platform_name() names: the stand-in for "android" and "ios".
DeviceBridge& device_bridge();
MobileStandIn& mobile_stand_in();

}  // namespace platform
