// Where a sign-in redirect waits while the application is in the background: the data of the
// Android activity's current intent, and a value of the iOS standard user defaults that the iOS
// application layer writes when the system opens the application with a URL. On desktop the
// calls fail; on this machine a stand-in plays both mobile platforms.
#pragma once

#include <platform/device/device_bridge.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The user-defaults key under which the iOS application layer keeps the URL it was opened with.
inline constexpr const char* PENDING_DEEP_LINK_KEY = "pending_deeplink_url";

class AppLinkBridge {
 public:
  virtual ~AppLinkBridge() = default;
  // Android: the data URI of the activity's current intent, as text; no value when it has none.
  virtual std::optional<std::string> current_intent_data() = 0;
  // Android: clears the current intent's data and gives the intent back to the activity, so a
  // later resume does not see it again.
  virtual void clear_current_intent_data() = 0;
  // iOS: the text stored under `key` in the standard user defaults; no value when none is.
  virtual std::optional<std::string> user_default_text(const std::string& key) = 0;
  // iOS: removes `key` from the standard user defaults and writes them through.
  virtual void remove_user_default(const std::string& key) = 0;
};

// Desktop systems: every call throws BridgeUnavailable.
class DesktopAppLinks : public AppLinkBridge {
 public:
  std::optional<std::string> current_intent_data() override;
  void clear_current_intent_data() override;
  std::optional<std::string> user_default_text(const std::string& key) override;
  void remove_user_default(const std::string& key) override;
};

// Behaves as the Android activity and the iOS user defaults would. Thread-safe.
class AppLinkStandIn : public AppLinkBridge {
 public:
  struct Facts {
    std::optional<std::string> intent_data;
    std::map<std::string, std::string> user_defaults;
    bool fail_bridge = false;  // every call throws BridgeUnavailable
  };

  void set_facts(Facts facts);
  Facts facts() const;
  // How often the intent was given back, and the defaults written through.
  int intents_set() const;
  int defaults_synchronized() const;
  void reset();

  std::optional<std::string> current_intent_data() override;
  void clear_current_intent_data() override;
  std::optional<std::string> user_default_text(const std::string& key) override;
  void remove_user_default(const std::string& key) override;

 private:
  void check() const;  // under mutex_
  mutable std::mutex mutex_;
  Facts facts_;
  int intents_set_ = 0;
  int synchronized_ = 0;
};

// The bridge of the platform that platform_name() names: the stand-in for "android" and "ios".
AppLinkBridge& app_link_bridge();
AppLinkStandIn& app_link_stand_in();

}  // namespace platform
