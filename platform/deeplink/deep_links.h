// How a redirect URL comes back from the system browser on the two mobile platforms: on Android as
// the data of an intent (the one that started the activity, or a new one sent to the running
// activity), on iOS as a URL the system opens in the application (delivered through the window's
// drop-file event) or left under a user-defaults key. On this machine the stand-ins below deliver
// URLs as the platforms would, so every mobile branch runs here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The user-defaults key under which the iOS application layer keeps the URL it was opened with.
inline constexpr const char* PENDING_DEEP_LINK_KEY = "pending_deeplink_url";

// An Android intent as the receiver reads it.
class AndroidIntent {
 public:
  virtual ~AndroidIntent() = default;
  // The data URI's text (getData().toString()): no value without data, "" for an empty text.
  // Throws BridgeUnavailable when the bridge cannot read the intent.
  virtual std::optional<std::string> data_text() const = 0;
  // Removes the data (setData(null)).
  virtual void clear_data() = 0;
};

using IntentHandler = std::function<void(std::shared_ptr<AndroidIntent>)>;

// The running Android activity.
class AndroidActivity {
 public:
  virtual ~AndroidActivity() = default;
  // The intent that started the activity or was last set on it; null when there is none.
  virtual std::shared_ptr<AndroidIntent> intent() = 0;
  virtual void set_intent(std::shared_ptr<AndroidIntent> intent) = 0;
  // Registers a handler of the new-intent event; the platform may call it on any thread. It stays
  // registered for the life of the process.
  virtual void register_new_intent_handler(IntentHandler handler) = 0;
};

// The iOS application's URL facilities.
class IosApplication {
 public:
  virtual ~IosApplication() = default;
  // Binds the window's drop-file event, through which the system hands over an opened URL; the
  // handler runs on the GUI thread.
  virtual void bind_open_url(std::function<void(const std::string&)> handler) = 0;
  // The text stored under `key` in the standard user defaults; no value when none is.
  virtual std::optional<std::string> user_default_text(const std::string& key) = 0;
  virtual void remove_user_default(const std::string& key) = 0;
  virtual void synchronize_user_defaults() = 0;
};

// The activity and application of the platform. On this machine (no Android or iOS bridge) they
// are the stand-ins below.
AndroidActivity& android_activity();
IosApplication& ios_application();

// An intent made by the stand-in (or a test): fixed data text, or a bridge that fails to read it.
class StandInIntent : public AndroidIntent {
 public:
  explicit StandInIntent(std::optional<std::string> data, bool fail_read = false)
      : data_(std::move(data)), fail_read_(fail_read) {}
  std::optional<std::string> data_text() const override;
  void clear_data() override;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> data_;
  bool fail_read_;
};

// Plays the Android activity: tests set the starting intent and send new intents, from any
// thread, as the system would when the browser returns to the application.
class AndroidActivityStandIn : public AndroidActivity {
 public:
  std::shared_ptr<AndroidIntent> intent() override;
  void set_intent(std::shared_ptr<AndroidIntent> intent) override;
  void register_new_intent_handler(IntentHandler handler) override;

  // Sends a new intent with this data to every registered handler, on the calling thread.
  void deliver_new_intent(std::optional<std::string> data, bool fail_read = false);
  std::size_t handler_count() const;
  void reset();

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<AndroidIntent> intent_;
  std::vector<IntentHandler> handlers_;
};

// Plays the iOS application: tests open a URL (the window event) and set user defaults.
class IosApplicationStandIn : public IosApplication {
 public:
  void bind_open_url(std::function<void(const std::string&)> handler) override;
  std::optional<std::string> user_default_text(const std::string& key) override;
  void remove_user_default(const std::string& key) override;
  void synchronize_user_defaults() override;

  // Delivers a URL as the system does when it opens one in the application (GUI thread).
  void open_url(const std::string& url);
  void set_user_default(const std::string& key, const std::string& value);
  std::map<std::string, std::string> user_defaults() const;
  std::size_t binding_count() const;
  int synchronize_count() const;
  void reset();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void(const std::string&)>> handlers_;
  std::map<std::string, std::string> defaults_;
  int synchronized_ = 0;
};

AndroidActivityStandIn& android_activity_stand_in();
IosApplicationStandIn& ios_application_stand_in();

}  // namespace platform
