// The Android token store: the pair as compact JSON, encrypted with AES/GCM/NoPadding under a key
// that never leaves the Android key store (alias "tarn5_token_aes_key"), in the file
// "auth_secure.json" of the application's data folder, which holds only the IV and the ciphertext.
#pragma once

#include <platform/secure/keystore.h>
#include <services/credstore/token_store.h>

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace credstore {

class AndroidTokenStorage {
 public:
  static constexpr const char* KEY_ALIAS = "tarn5_token_aes_key";
  static constexpr const char* FILE_NAME = "auth_secure.json";

  // Removes the temporary files an interrupted save left beside the token file.
  AndroidTokenStorage(std::shared_ptr<platform::Keystore> keystore, std::filesystem::path data_dir);

  std::filesystem::path token_file() const;

  // Each public operation catches every failure, logs it and answers its failure value.
  bool save_token_android(const std::string& access,
                          const std::optional<std::string>& refresh = std::nullopt);
  // The decrypted record, or no value (missing file, damaged file, wrong key).
  std::optional<nlohmann::json> load_token_android();
  // True when the file is gone afterwards; the key stays.
  bool clear_token_android();
  // True when the key is gone afterwards; the file stays.
  bool delete_keystore_key_android();

 private:
  void ensure_key_exists();

  std::shared_ptr<platform::Keystore> keystore_;
  std::filesystem::path data_dir_;
  std::mutex mutex_;
};

// The token manager's view of AndroidTokenStorage.
class AndroidTokenStore : public TokenStore {
 public:
  explicit AndroidTokenStore(std::shared_ptr<AndroidTokenStorage> storage)
      : storage_(std::move(storage)) {}
  // A failed save is logged by the storage and throws std::runtime_error, as the desktop file does.
  void save(const std::string& access, const std::string& refresh) override;
  TokenPair load() override;
  void clear() override;

 private:
  std::shared_ptr<AndroidTokenStorage> storage_;
};

}  // namespace credstore
