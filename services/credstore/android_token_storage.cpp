/*
 * Seals the token pair for storage and opens it again. A save goes from JSON text through the key
 * store's encryption to Base64 and a private file; a load runs the same steps backwards and checks
 * them on the way. Saving, loading, clearing and deleting the key share one mutex and turn
 * standard exceptions into a log line and a failure value. AndroidTokenStore fits this to the
 * TokenStore interface, where a failed save becomes an exception again.
 */
#include <platform/secure/private_file.h>
#include <services/credstore/android_token_storage.h>
#include <services/credstore/base64.h>
#include <services/credstore/json_text.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace credstore {

namespace {

// A missing member and one that is not a string both read as empty, so the caller has one test for
// all of them.
std::string text_of(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

AndroidTokenStorage::AndroidTokenStorage(std::shared_ptr<platform::Keystore> keystore,
                                         std::filesystem::path data_dir)
    : keystore_(std::move(keystore)), data_dir_(std::move(data_dir)) {
  platform::remove_interrupted_writes(token_file());
}

namespace {

// The record in a text of the token file; throws when it is refused or is not a record.
nlohmann::json record_of(std::string_view text, const char* what) {
  tarnjson::JsonProblem problem;
  auto record = tarnjson::read_json(text, tarnjson::TOKEN_FILE, &problem);
  if (!record) throw std::runtime_error(std::string(what) + " is refused: " + problem.reason);
  return std::move(*record);
}

}  // namespace

std::filesystem::path AndroidTokenStorage::token_file() const { return data_dir_ / FILE_NAME; }

// A key is made only when the alias has none, as a new key could not open what the old one sealed.
// The caller holds mutex_, which is not recursive, so this must not lock it again.
void AndroidTokenStorage::ensure_key_exists() {
  if (keystore_->contains_alias(KEY_ALIAS)) return;
  keystore_->generate_key(KEY_ALIAS);
  TARN_LOG_INFO("Created Android Keystore AES key: {}", KEY_ALIAS);
}

bool AndroidTokenStorage::save_token_android(const std::string& access,
                                             const std::optional<std::string>& refresh) {
  std::lock_guard lock(mutex_);
  try {
    // No refresh token is written as null, which AndroidTokenStore::load reads back as no value;
    // an empty string stays an empty string.
    const nlohmann::json refresh_value = refresh ? nlohmann::json(*refresh) : nlohmann::json();
    const std::string plaintext =
        compact_json_object({{"access", access}, {"refresh", refresh_value}});
    ensure_key_exists();
    if (!keystore_->contains_alias(KEY_ALIAS)) {
      throw std::runtime_error(std::string("Android Keystore key not found: ") + KEY_ALIAS);
    }
    // The IV is needed again to decrypt, so it is stored next to the ciphertext. Both are raw
    // bytes, and Base64 makes them fit for JSON text.
    const platform::GcmSealed sealed = keystore_->encrypt(KEY_ALIAS, plaintext);
    const std::string file = spaced_json_object(
        {{"iv", base64_encode(sealed.iv, Base64Alphabet::standard)},
         {"ciphertext", base64_encode(sealed.ciphertext, Base64Alphabet::standard)}});
    // The file is touched last: if the key or the encryption fails, the earlier token file stays
    // as it was.
    const std::filesystem::path path = token_file();
    std::filesystem::create_directories(path.parent_path());
    platform::write_private_file(path, file);
    TARN_LOG_INFO("Saved encrypted token file: {}", path.string());
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("save_token_android failed: {}", e.what());
    return false;
  }
}

std::optional<nlohmann::json> AndroidTokenStorage::load_token_android() {
  std::lock_guard lock(mutex_);
  try {
    const std::filesystem::path path = token_file();
    const auto text = platform::read_file_bytes(path, tarnjson::TOKEN_FILE.max_bytes);
    if (!text) {
      TARN_LOG_INFO("Token file not found: {}", path.string());
      return std::nullopt;
    }
    const nlohmann::json file = record_of(*text, "the token file");
    // Valid JSON need not be a record; a text such as [1] passes record_of and is stopped here.
    if (!file.is_object()) throw std::runtime_error("the token file is not a JSON record");
    const std::string iv_text = text_of(file, "iv");
    const std::string ciphertext_text = text_of(file, "ciphertext");
    if (iv_text.empty() || ciphertext_text.empty()) {
      TARN_LOG_WARN("Token file missing iv/ciphertext");
      return std::nullopt;
    }
    const auto iv = base64_decode(iv_text, Base64Alphabet::standard);
    const auto ciphertext = base64_decode(ciphertext_text, Base64Alphabet::standard);
    if (!iv || !ciphertext) throw std::runtime_error("bad Base64 in the token file");
    // If the key was deleted, a fresh one is made here; it cannot open the old ciphertext, but the
    // next save can use it.
    ensure_key_exists();
    const std::string plaintext = keystore_->decrypt(KEY_ALIAS, *iv, *ciphertext);
    const nlohmann::json record = record_of(plaintext, "the decrypted payload");
    if (!record.is_object()) {
      TARN_LOG_WARN("Decrypted token payload is not a dict");
      return std::nullopt;
    }
    TARN_LOG_INFO("Loaded and decrypted token file successfully");
    return record;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("load_token_android failed: {}", e.what());
    return std::nullopt;
  }
}

// The remove call gives false for a file that was not there, without throwing, so clearing twice
// succeeds both times.
bool AndroidTokenStorage::clear_token_android() {
  std::lock_guard lock(mutex_);
  try {
    const std::filesystem::path path = token_file();
    if (std::filesystem::remove(path)) TARN_LOG_INFO("Deleted token file: {}", path.string());
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("clear_token_android failed: {}", e.what());
    return false;
  }
}

// A file left behind can no longer be opened once its key is gone.
bool AndroidTokenStorage::delete_keystore_key_android() {
  std::lock_guard lock(mutex_);
  try {
    if (keystore_->contains_alias(KEY_ALIAS)) {
      keystore_->delete_entry(KEY_ALIAS);
      TARN_LOG_INFO("Deleted Android Keystore key: {}", KEY_ALIAS);
    }
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("delete_keystore_key_android failed: {}", e.what());
    return false;
  }
}

void AndroidTokenStore::save(const std::string& access, const std::string& refresh) {
  if (!storage_->save_token_android(access, refresh)) {
    throw std::runtime_error("the Android token file could not be written");
  }
}

// A pair counts only with a non-empty access token: without one, a stored refresh token is not
// returned either. A refresh member that is null or not a string leaves the pair without a refresh
// token.
TokenPair AndroidTokenStore::load() {
  const auto record = storage_->load_token_android();
  if (record && !record->empty()) {
    const auto access = record->find("access");
    if (access != record->end() && access->is_string() && !access->get<std::string>().empty()) {
      const auto refresh = record->find("refresh");
      std::optional<std::string> refresh_text;
      if (refresh != record->end() && refresh->is_string())
        refresh_text = refresh->get<std::string>();
      return {access->get<std::string>(), refresh_text};
    }
  }
  TARN_LOG_INFO("No saved token found in Android storage.");
  return {};
}

// A failed clear is logged by the storage and not passed on to the caller.
void AndroidTokenStore::clear() { storage_->clear_token_android(); }

}  // namespace credstore
