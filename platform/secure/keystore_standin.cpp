// The key store stand-in: one file of 32 random bytes (an AES-256 key, the Android default size)
// per alias, owner-only, in the stand-in's folder.
#include <platform/secure/keystore.h>
#include <platform/secure/private_file.h>
#include <platform/secure/random_bytes.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr std::size_t KEY_BYTES = 32;

// Each operation goes to the key file anew and nothing is cached, so a key replaced or deleted
// through another instance takes effect at the next call. The mutex covers file access within this
// instance only.
class StandinKeystore : public Keystore {
 public:
  explicit StandinKeystore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool contains_alias(const std::string& alias) override {
    std::lock_guard lock(mutex_);
    return std::filesystem::exists(path_of(alias));
  }

  // An existing key under the alias is replaced, after which data sealed with the old one no
  // longer opens. An invalid alias is also caught below and reported with the "cannot generate a
  // key" prefix.
  void generate_key(const std::string& alias) override {
    std::lock_guard lock(mutex_);
    try {
      std::filesystem::create_directories(folder_);
      write_private_file(path_of(alias), secure_random_bytes(KEY_BYTES));
    } catch (const std::exception& e) {
      throw KeystoreError(std::string("cannot generate a key: ") + e.what());
    }
  }

  void delete_entry(const std::string& alias) override {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // Removing a missing file sets no error code, so deleting twice succeeds.
    std::filesystem::remove(path_of(alias), ec);
    if (ec) throw KeystoreError("cannot delete the key: " + ec.message());
  }

  GcmSealed encrypt(const std::string& alias, std::string_view plaintext) override {
    // key_of takes the mutex itself, and std::mutex is not recursive, so the lock must not be held
    // here. The cipher then runs on a copy of the key, outside the lock.
    const std::string key = key_of(alias);
    try {
      return aes_gcm_seal(key, plaintext);
    } catch (const CipherError& e) {
      throw KeystoreError(e.what());
    }
  }

  std::string decrypt(const std::string& alias, std::string_view iv,
                      std::string_view ciphertext) override {
    const std::string key = key_of(alias);
    try {
      return aes_gcm_open(key, iv, ciphertext);
    } catch (const CipherError& e) {
      throw KeystoreError(e.what());
    }
  }

 private:
  // Aliases are names, never paths.
  std::filesystem::path path_of(const std::string& alias) const {
    // With no slash allowed and no leading dot, the alias cannot leave the folder or look like a
    // temporary file of write_private_file. For example, "a/b" and "../escape" are refused, while
    // "my_key" becomes "my_key.key".
    const bool plain = !alias.empty() &&
                       std::all_of(alias.begin(), alias.end(),
                                   [](unsigned char c) {
                                     return std::isalnum(c) || c == '_' || c == '-' || c == '.';
                                   }) &&
                       alias.front() != '.';
    if (!plain) throw KeystoreError("invalid key alias");
    return folder_ / (alias + ".key");
  }

  std::string key_of(const std::string& alias) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> key;
    try {
      // The limit makes a file of 33 bytes fail in the read, while one of 31 bytes passes and is
      // caught by the size check below.
      key = read_file_bytes(path_of(alias), KEY_BYTES);
    } catch (const PrivateFileError& e) {
      throw KeystoreError(e.what());
    }
    if (!key) throw KeystoreError("no key under the alias");
    if (key->size() != KEY_BYTES) throw KeystoreError("damaged key entry");
    return *key;
  }

  std::filesystem::path folder_;
  std::mutex mutex_;
};

}  // namespace

std::shared_ptr<Keystore> open_keystore(const std::filesystem::path& standin_folder) {
  return std::make_shared<StandinKeystore>(standin_folder);
}

}  // namespace platform
