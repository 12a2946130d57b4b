// The iOS keychain as the token store uses it: generic-password items found by service and account,
// each holding bytes and an accessibility class, with the Security framework's status codes. On
// Apple systems this calls SecItemCopyMatching, SecItemAdd, SecItemUpdate and SecItemDelete;
// elsewhere a process-wide in-memory stand-in keeps the items under the same keys and answers the
// same codes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

using OSStatus = std::int32_t;
inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;

// "errSecSuccess", "errSecDuplicateItem", "errSecItemNotFound", else "OSStatus(<code>)".
std::string status_name(OSStatus status);

// A failed keychain operation, e.g. "set(refresh) failed with errSecDuplicateItem".
class KeychainError : public std::runtime_error {
 public:
  KeychainError(std::string operation, OSStatus status);
  const std::string& operation() const { return operation_; }
  OSStatus status() const { return status_; }

 private:
  std::string operation_;
  OSStatus status_;
};

// kSecAttrAccessible values.
enum class Accessibility { after_first_unlock_this_device_only, when_unlocked };

class Keychain {
 public:
  virtual ~Keychain() = default;
  // SecItemCopyMatching. With `data` the item's bytes are returned there (kSecReturnData with
  // kSecMatchLimitOne; no value when the framework hands back no data object); without, only the
  // item's presence is tested.
  virtual OSStatus copy_matching(const std::string& service, const std::string& account,
                                 std::optional<std::string>* data) = 0;
  // SecItemAdd: errSecDuplicateItem when the service and account already have an item.
  virtual OSStatus add(const std::string& service, const std::string& account,
                       const std::string& data, Accessibility accessible) = 0;
  // SecItemUpdate of the item's data and accessibility.
  virtual OSStatus update(const std::string& service, const std::string& account,
                          const std::string& data, Accessibility accessible) = 0;
  // SecItemDelete: errSecItemNotFound when there is no item.
  virtual OSStatus remove(const std::string& service, const std::string& account) = 0;
};

// The keychain of this system: the Security framework on Apple systems, the stand-in elsewhere.
std::shared_ptr<Keychain> system_keychain();
// A fresh, empty stand-in (tests).
std::shared_ptr<Keychain> make_standin_keychain();

}  // namespace platform
