/*
 * Keeps the Android activity and the iOS application in memory, so links can be delivered to
 * registered handlers by a plain call. Each object guards its state with its own mutex. A delivery
 * copies the handler list under the lock and calls the handlers after releasing it. The accessors
 * at the end return the same two objects, both as the platform interfaces and as the concrete
 * types that can deliver links and be reset.
 */
#include <platform/deeplink/deep_links.h>
#include <platform/device/device_bridge.h>

namespace platform {

std::optional<std::string> StandInIntent::data_text() const {
  std::lock_guard lock(mutex_);
  // Checked before the data, so a failing intent throws even when it holds none, and clear_data
  // does not end the failure.
  if (fail_read_) throw BridgeUnavailable("the intent's data cannot be read");
  return data_;
}

void StandInIntent::clear_data() {
  std::lock_guard lock(mutex_);
  // The intent object stays current, but a later read finds no link, so the same one is not
  // handled twice.
  data_.reset();
}

std::shared_ptr<AndroidIntent> AndroidActivityStandIn::intent() {
  std::lock_guard lock(mutex_);
  return intent_;
}

// Replaces the current intent without calling the handlers; deliver_new_intent does both.
void AndroidActivityStandIn::set_intent(std::shared_ptr<AndroidIntent> intent) {
  std::lock_guard lock(mutex_);
  intent_ = std::move(intent);
}

void AndroidActivityStandIn::register_new_intent_handler(IntentHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back(std::move(handler));
}

void AndroidActivityStandIn::deliver_new_intent(std::optional<std::string> data, bool fail_read) {
  auto intent = std::make_shared<StandInIntent>(std::move(data), fail_read);
  std::vector<IntentHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    // Stored before the handlers run, so one that calls intent() gets the new intent and not the
    // previous one.
    intent_ = intent;
    handlers = handlers_;
  }
  // The lock is free here, so a handler may call intent() or register another handler without
  // blocking on it. A handler added now first hears of the next intent.
  for (const auto& handler : handlers) handler(intent);
}

std::size_t AndroidActivityStandIn::handler_count() const {
  std::lock_guard lock(mutex_);
  return handlers_.size();
}

void AndroidActivityStandIn::reset() {
  std::lock_guard lock(mutex_);
  intent_.reset();
  handlers_.clear();
}

void IosApplicationStandIn::bind_open_url(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back(std::move(handler));
}

std::optional<std::string> IosApplicationStandIn::user_default_text(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = defaults_.find(key);
  // A missing key gives no value, which differs from a key stored with an empty text.
  if (it == defaults_.end()) return std::nullopt;
  return it->second;
}

void IosApplicationStandIn::remove_user_default(const std::string& key) {
  std::lock_guard lock(mutex_);
  defaults_.erase(key);
}

void IosApplicationStandIn::synchronize_user_defaults() {
  std::lock_guard lock(mutex_);
  // Changes to the defaults are already in the map, so a call is only counted.
  ++synchronized_;
}

// The address is passed on but not kept: with no handler bound yet, it is lost.
void IosApplicationStandIn::open_url(const std::string& url) {
  std::vector<std::function<void(const std::string&)>> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers = handlers_;
  }
  for (const auto& handler : handlers) handler(url);
}

void IosApplicationStandIn::set_user_default(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  defaults_[key] = value;
}

std::map<std::string, std::string> IosApplicationStandIn::user_defaults() const {
  std::lock_guard lock(mutex_);
  return defaults_;
}

std::size_t IosApplicationStandIn::binding_count() const {
  std::lock_guard lock(mutex_);
  return handlers_.size();
}

int IosApplicationStandIn::synchronize_count() const {
  std::lock_guard lock(mutex_);
  return synchronized_;
}

// Also sets the count back to 0, so counts and bindings from earlier use do not carry over.
void IosApplicationStandIn::reset() {
  std::lock_guard lock(mutex_);
  handlers_.clear();
  defaults_.clear();
  synchronized_ = 0;
}

AndroidActivityStandIn& android_activity_stand_in() {
  // Created at the first call and then shared by the whole process, so its state lasts until reset
  // is called.
  static AndroidActivityStandIn stand_in;
  return stand_in;
}

IosApplicationStandIn& ios_application_stand_in() {
  static IosApplicationStandIn stand_in;
  return stand_in;
}

AndroidActivity& android_activity() { return android_activity_stand_in(); }
IosApplication& ios_application() { return ios_application_stand_in(); }

}  // namespace platform
