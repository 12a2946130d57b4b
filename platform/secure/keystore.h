// The Android key store as the token store uses it: AES keys under an alias whose material never
// leaves the store, used for AES/GCM/NoPadding with a 128-bit tag under an IV the store chooses.
// On Android this is the platform's "AndroidKeyStore"; elsewhere a stand-in keeps each key in an
// owner-only file of its folder and encrypts with OpenSSL, so the Android paths run on desktop.
#pragma once

#include <platform/secure/aes_gcm.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class KeystoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Keystore {
 public:
  virtual ~Keystore() = default;
  virtual bool contains_alias(const std::string& alias) = 0;
  // A new AES key for encryption and decryption under `alias`: GCM only, no padding, randomised
  // encryption required. Throws KeystoreError.
  virtual void generate_key(const std::string& alias) = 0;
  // Removes the entry; no entry is no error. Throws KeystoreError.
  virtual void delete_entry(const std::string& alias) = 0;
  // Throws KeystoreError when there is no key under `alias` or the cipher fails.
  virtual GcmSealed encrypt(const std::string& alias, std::string_view plaintext) = 0;
  // Throws KeystoreError also when the tag does not verify (wrong key, IV or data).
  virtual std::string decrypt(const std::string& alias, std::string_view iv,
                              std::string_view ciphertext) = 0;
};

// The key store of this platform. The stand-in keeps its keys in `standin_folder`.
std::shared_ptr<Keystore> open_keystore(const std::filesystem::path& standin_folder);

}  // namespace platform
