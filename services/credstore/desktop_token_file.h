// The desktop token store: the pair as one Fernet token in "~/.secure_tokens.dat", under the key in
// "~/.secure_tokens.key". Both files are owner-only and written atomically; the key file is created
// once (another process that created it first wins and its key is used) and replaced only when it
// does not hold a valid key.
#pragma once

#include <services/credstore/token_store.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace credstore {

inline constexpr const char* DESKTOP_KEY_FILE = ".secure_tokens.key";
inline constexpr const char* DESKTOP_TOKEN_FILE = ".secure_tokens.dat";

class DesktopTokenFile : public TokenStore {
 public:
  // The files DESKTOP_KEY_FILE and DESKTOP_TOKEN_FILE in `home`.
  explicit DesktopTokenFile(const std::filesystem::path& home);

  const std::filesystem::path& key_path() const { return key_path_; }
  const std::filesystem::path& token_file() const { return token_file_; }

  // The key file's text; creates the file when missing and replaces it when invalid. Throws
  // std::runtime_error when it cannot be written.
  std::string get_or_create_key();

  // Throws std::runtime_error when a file cannot be written; the old token file is then intact.
  void save(const std::string& access, const std::string& refresh) override;
  // Never throws: no token file gives no value for both, silently; anything unreadable gives no
  // value for both with a warning, and leaves the token file as it is.
  TokenPair load() override;
  // Deletes the token file (the key file stays). Throws std::runtime_error when it cannot.
  void clear() override;

 private:
  std::string get_or_create_key_locked();

  std::filesystem::path key_path_;
  std::filesystem::path token_file_;
  std::mutex mutex_;
};

}  // namespace credstore
