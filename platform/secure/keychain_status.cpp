/*
 * Turns status codes into readable names and builds the keychain exception's message from them, so
 * codes without a name here still show their number.
 */
#include <platform/secure/keychain.h>

namespace platform {

std::string status_name(OSStatus status) {
  switch (status) {
    case errSecSuccess:
      return "errSecSuccess";
    case errSecDuplicateItem:
      return "errSecDuplicateItem";
    case errSecItemNotFound:
      return "errSecItemNotFound";
    default:
      return "OSStatus(" + std::to_string(status) + ")";
  }
}

// The message is put together first, because the base class is initialised before the members and
// `operation` is moved from only afterwards.
KeychainError::KeychainError(std::string operation, OSStatus status)
    : std::runtime_error(operation + " failed with " + status_name(status)),
      operation_(std::move(operation)),
      status_(status) {}

}  // namespace platform
