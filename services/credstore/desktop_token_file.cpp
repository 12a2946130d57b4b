#include <platform/secure/private_file.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/fernet.h>
#include <services/credstore/json_text.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

namespace credstore {

namespace {

bool is_valid_key(const std::string& text) {
  try {
    fernet::parse_key(text);
    return true;
  } catch (const fernet::FernetError&) {
    return false;
  }
}

std::optional<std::string> text_member(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not a text");
  return it->get<std::string>();
}

}  // namespace

DesktopTokenFile::DesktopTokenFile(const std::filesystem::path& home)
    : key_path_(home / DESKTOP_KEY_FILE), token_file_(home / DESKTOP_TOKEN_FILE) {}

std::string DesktopTokenFile::get_or_create_key() {
  std::lock_guard lock(mutex_);
  return get_or_create_key_locked();
}

std::string DesktopTokenFile::get_or_create_key_locked() {
  if (auto existing = platform::read_file_bytes(key_path_); existing && is_valid_key(*existing)) {
    return *existing;
  }
  const std::string fresh = fernet::generate_key();
  if (platform::create_private_file(key_path_, fresh)) return fresh;
  // Another process created it in the meantime, or the file there is invalid.
  if (auto existing = platform::read_file_bytes(key_path_); existing && is_valid_key(*existing)) {
    return *existing;
  }
  TARN_LOG_WARN("The desktop key file {} is not a valid key; replacing it.", key_path_.string());
  platform::write_private_file(key_path_, fresh);
  return fresh;
}

void DesktopTokenFile::save(const std::string& access, const std::string& refresh) {
  std::lock_guard lock(mutex_);
  const fernet::Key key = fernet::parse_key(get_or_create_key_locked());
  const std::string plaintext = spaced_json_object({{"access", access}, {"refresh", refresh}});
  platform::write_private_file(token_file_, fernet::encrypt(key, plaintext));
}

TokenPair DesktopTokenFile::load() {
  std::lock_guard lock(mutex_);
  try {
    const auto token = platform::read_file_bytes(token_file_);
    if (!token) return {};
    const fernet::Key key = fernet::parse_key(get_or_create_key_locked());
    const std::string plaintext = fernet::decrypt(key, *token);
    const nlohmann::json record = nlohmann::json::parse(plaintext, nullptr, false);
    if (record.is_discarded()) throw std::runtime_error("the decrypted text is not JSON");
    if (!record.is_object()) throw std::runtime_error("the decrypted JSON is not a record");
    return {text_member(record, "access"), text_member(record, "refresh")};
  } catch (const std::exception& e) {
    TARN_LOG_WARN("Failed to load desktop tokens: {}", e.what());
    return {};
  }
}

void DesktopTokenFile::clear() {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::remove(token_file_, ec);
  if (ec) {
    throw std::runtime_error("cannot delete " + token_file_.string() + ": " + ec.message());
  }
}

}  // namespace credstore
