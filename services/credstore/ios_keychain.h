// The iOS token store: the access and refresh tokens as two generic-password keychain items of
// service "Tarnwick" (accounts "access" and "refresh"), each holding the token's UTF-8 bytes.
#pragma once

#include <platform/secure/keychain.h>
#include <services/credstore/token_store.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace credstore {

// Receives the store's log lines: level ("error") and message.
using KeychainLogger = std::function<void(const std::string& level, const std::string& message)>;

class IOSKeychain {
 public:
  explicit IOSKeychain(std::shared_ptr<platform::Keychain> keychain,
                       std::string service = "Tarnwick",
                       std::optional<platform::Accessibility> accessible = std::nullopt,
                       bool raise_on_error = false, KeychainLogger logger = {});

  bool exists(const std::string& account);
  // No value when the item is missing or cannot be read (a failing status, bytes that are not
  // UTF-8).
  std::optional<std::string> get(const std::string& account);
  // Adds the item, or updates it when it exists. With raise_on_error a failure throws
  // platform::KeychainError after it has been logged.
  bool set(const std::string& account, const std::string& value);
  // True when the item was removed or was not there.
  bool delete_item(const std::string& account);
  bool clear_all_known(const std::vector<std::string>& accounts);

  const std::string& service() const { return service_; }
  platform::Accessibility accessible() const { return accessible_; }

 private:
  void handle_error(const std::string& operation, platform::OSStatus status);
  void log(const std::string& level, const std::string& message);

  std::shared_ptr<platform::Keychain> keychain_;
  std::string service_;
  platform::Accessibility accessible_;
  bool raise_on_error_;
  KeychainLogger logger_;
};

// The token manager's view of IOSKeychain.
class IosTokenStore : public TokenStore {
 public:
  explicit IosTokenStore(std::shared_ptr<IOSKeychain> keychain) : keychain_(std::move(keychain)) {}
  void save(const std::string& access, const std::string& refresh) override;
  TokenPair load() override;
  void clear() override;

 private:
  std::shared_ptr<IOSKeychain> keychain_;
};

// Routes the store's lines to the "tarnwick" logger.
KeychainLogger tarnwick_keychain_logger();

}  // namespace credstore
