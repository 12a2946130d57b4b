/*
 * Keeps each token as one keychain item and turns the keychain's status codes into values,
 * booleans or, if asked for, exceptions. The store's save, load and clear go through set, get and
 * delete_item under two fixed accounts. In those three an unexpected status ends in handle_error,
 * which logs before it may throw, while a missing item is a normal answer.
 */
#include <services/credstore/ios_keychain.h>
#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>

#include <string_view>

namespace credstore {

namespace {}  // namespace

IOSKeychain::IOSKeychain(std::shared_ptr<platform::Keychain> keychain, std::string service,
                         std::optional<platform::Accessibility> accessible, bool raise_on_error,
                         KeychainLogger logger)
    : keychain_(std::move(keychain)),
      service_(std::move(service)),
      accessible_(
          accessible.value_or(platform::Accessibility::after_first_unlock_this_device_only)),
      raise_on_error_(raise_on_error),
      logger_(std::move(logger)) {}

// Passes no place for the data, as the status alone answers. Any status but success reads as
// false, without a log line or an exception. An item whose bytes are not UTF-8 exists here
// although get gives no value for it.
bool IOSKeychain::exists(const std::string& account) {
  return keychain_->copy_matching(service_, account, nullptr) == platform::errSecSuccess;
}

std::optional<std::string> IOSKeychain::get(const std::string& account) {
  std::optional<std::string> data;
  const platform::OSStatus status = keychain_->copy_matching(service_, account, &data);
  if (status == platform::errSecItemNotFound) return std::nullopt;
  if (status != platform::errSecSuccess) {
    handle_error("get(" + account + ")", status);
    return std::nullopt;
  }
  // This case bypasses handle_error, so it is a warning and does not throw even with
  // raise_on_error.
  if (data && !tarnlog::is_utf8(*data)) {
    TARN_LOG_WARN("[iOS Keychain] get({}) holds data that is not UTF-8; treated as absent.",
                  account);
    return std::nullopt;
  }
  return data;
}

bool IOSKeychain::set(const std::string& account, const std::string& value) {
  // Adding first needs no lookup beforehand. When the item is a duplicate, the update's status
  // replaces the add's, so a failure is reported with the status of the step that really failed.
  platform::OSStatus status = keychain_->add(service_, account, value, accessible_);
  if (status == platform::errSecSuccess) return true;
  if (status == platform::errSecDuplicateItem) {
    status = keychain_->update(service_, account, value, accessible_);
    if (status == platform::errSecSuccess) return true;
  }
  handle_error("set(" + account + ")", status);
  return false;
}

bool IOSKeychain::delete_item(const std::string& account) {
  const platform::OSStatus status = keychain_->remove(service_, account);
  if (status == platform::errSecSuccess || status == platform::errSecItemNotFound) return true;
  handle_error("delete(" + account + ")", status);
  return false;
}

bool IOSKeychain::clear_all_known(const std::vector<std::string>& accounts) {
  bool all = true;
  // The call stands left of && so that a false result does not keep later accounts from being
  // deleted. An empty list gives true.
  for (const auto& account : accounts) all = delete_item(account) && all;
  return all;
}

void IOSKeychain::handle_error(const std::string& operation, platform::OSStatus status) {
  log("error", "[iOS Keychain] " + operation + " failed: " + platform::status_name(status));
  if (raise_on_error_) throw platform::KeychainError(operation, status);
}

void IOSKeychain::log(const std::string& level, const std::string& message) {
  if (!logger_) return;
  try {
    logger_(level, message);
  } catch (...) {
    // A failing logger must not change the operation's outcome.
  }
}

void IosTokenStore::save(const std::string& access, const std::string& refresh) {
  // Both writes run even when the first fails; failures are already logged.
  keychain_->set("access", access);
  keychain_->set("refresh", refresh);
}

TokenPair IosTokenStore::load() { return {keychain_->get("access"), keychain_->get("refresh")}; }

void IosTokenStore::clear() {
  keychain_->delete_item("access");
  keychain_->delete_item("refresh");
}

KeychainLogger tarnwick_keychain_logger() {
  // A level other than these four is dropped without a line.
  return [](const std::string& level, const std::string& message) {
    if (level == "error") {
      TARN_LOG_ERROR("{}", message);
    } else if (level == "warning") {
      TARN_LOG_WARN("{}", message);
    } else if (level == "info") {
      TARN_LOG_INFO("{}", message);
    } else if (level == "debug") {
      TARN_LOG_DEBUG("{}", message);
    }
  };
}

}  // namespace credstore
