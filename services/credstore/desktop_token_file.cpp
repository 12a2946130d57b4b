/*
 * Keeps the token pair on disk as encrypted JSON in one file, with the key that opens it in
 * another. Saving fetches or makes a usable key, turns the pair into JSON, encrypts that and
 * writes the result; loading runs the same path backwards and turns every std::exception into an
 * empty pair plus a warning. The public methods that touch these files take one non-recursive
 * mutex, so shared steps live in helpers that expect it to be held already.
 */
#include <platform/secure/private_file.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/fernet.h>
#include <services/credstore/json_text.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

namespace credstore {

namespace {

// Absent and null both give no value, but another type throws, which load() turns into an empty
// pair: {"access": "a", "refresh": 5} loses the access token too.
std::optional<std::string> text_member(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not a text");
  return it->get<std::string>();
}

}  // namespace

DesktopTokenFile::DesktopTokenFile(const std::filesystem::path& home)
    : key_path_(home / DESKTOP_KEY_FILE), token_file_(home / DESKTOP_TOKEN_FILE) {
  platform::remove_interrupted_writes(key_path_);
  platform::remove_interrupted_writes(token_file_);
}

std::string DesktopTokenFile::get_or_create_key() {
  std::lock_guard lock(mutex_);
  return get_or_create_key_locked();
}

std::string DesktopTokenFile::get_or_create_key_locked() {
  // Returns the text unparsed, so load() and key_for_save_locked() can each decide what to do with
  // a bad key.
  if (auto existing = platform::read_file_bytes(key_path_, tarnjson::KEY_FILE_BYTES)) {
    return *existing;
  }
  const std::string fresh = fernet::generate_key();
  if (platform::create_private_file(key_path_, fresh)) return fresh;
  // Another process created it in the meantime: its key serves both.
  if (auto existing = platform::read_file_bytes(key_path_, tarnjson::KEY_FILE_BYTES)) {
    return *existing;
  }
  throw std::runtime_error("the key file " + key_path_.string() + " vanished as it was made");
}

// The second attempt is outside the try block, so a key that still cannot be made or parsed ends
// the save with an exception.
fernet::Key DesktopTokenFile::key_for_save_locked() {
  try {
    return fernet::parse_key(get_or_create_key_locked());
  } catch (const std::exception& e) {
    // The tokens under that key are lost already; the file is kept for whoever wants to look.
    const std::filesystem::path aside = key_path_.string() + ".corrupt";
    // The move must come first: while the bad file keeps its name, get_or_create_key_locked()
    // would return the same unusable text again.
    if (std::rename(key_path_.c_str(), aside.c_str()) != 0) {
      throw std::runtime_error("the key file " + key_path_.string() + " is not usable (" +
                               e.what() + ") and cannot be set aside");
    }
    TARN_LOG_WARN("The desktop key file {} is not usable ({}); kept aside as {}, with a new key.",
                  key_path_.string(), e.what(), aside.string());
    return fernet::parse_key(get_or_create_key_locked());
  }
}

void DesktopTokenFile::save(const std::string& access, const std::string& refresh) {
  std::lock_guard lock(mutex_);
  // The key and the whole ciphertext are ready before the token file is touched, so a failure in
  // either leaves the previous pair in place.
  const fernet::Key key = key_for_save_locked();
  const std::string plaintext = spaced_json_object({{"access", access}, {"refresh", refresh}});
  platform::write_private_file(token_file_, fernet::encrypt(key, plaintext));
}

TokenPair DesktopTokenFile::load() {
  std::lock_guard lock(mutex_);
  try {
    const auto token = platform::read_file_bytes(token_file_, tarnjson::TOKEN_FILE.max_bytes);
    // Leaving before the key is asked for means that a load with nothing stored creates no key
    // file.
    if (!token) return {};
    fernet::Key key;
    try {
      key = fernet::parse_key(get_or_create_key_locked());
    } catch (const fernet::FernetError&) {
      throw std::runtime_error("the key file " + key_path_.string() +
                               " holds no valid key; it is kept until the next save");
    }
    // An editor's save may leave a line break after the token.
    std::string_view text(*token);
    // fernet::decrypt() does not trim its input as parse_key() does, so it is done here.
    while (!text.empty() && std::string_view(" \t\n\r\v\f").find(text.back()) != text.npos)
      text.remove_suffix(1);
    const std::string plaintext = fernet::decrypt(key, text);
    tarnjson::JsonProblem problem;
    const auto record = tarnjson::read_json(plaintext, tarnjson::TOKEN_FILE, &problem);
    if (!record) throw std::runtime_error("the decrypted text is refused: " + problem.reason);
    if (!record->is_object()) throw std::runtime_error("the decrypted JSON is not a record");
    return {text_member(*record, "access"), text_member(*record, "refresh")};
  } catch (const std::exception& e) {
    TARN_LOG_WARN("Failed to load desktop tokens: {}", e.what());
    return {};
  }
}

void DesktopTokenFile::clear() {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::remove(token_file_, ec);
  // Removing a file that does not exist sets no error, so clearing twice is fine.
  if (ec) {
    throw std::runtime_error("cannot delete " + token_file_.string() + ": " + ec.message());
  }
}

}  // namespace credstore
