// The desktop token store: the pair as one Fernet token in "~/.secure_tokens.dat", under the key in
// "~/.secure_tokens.key". Both files are owner-only and written atomically; the key file is created
// once (another process that created it first wins and its key is used). A load never replaces the
// key file; a save that finds it unusable sets it aside as "~/.secure_tokens.key.corrupt" and
// makes a new key.
#pragma once

#include <services/credstore/fernet.h>
#include <services/credstore/token_store.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace credstore {

inline constexpr const char* DESKTOP_KEY_FILE = ".secure_tokens.key";
inline constexpr const char* DESKTOP_TOKEN_FILE = ".secure_tokens.dat";

class DesktopTokenFile : public TokenStore {
 public:
  // The files DESKTOP_KEY_FILE and DESKTOP_TOKEN_FILE in `home`; removes the temporary files an
  // interrupted save of either left there.
  explicit DesktopTokenFile(const std::filesystem::path& home);

  const std::filesystem::path& key_path() const { return key_path_; }
  const std::filesystem::path& token_file() const { return token_file_; }

  // The key file's text as it stands (valid or not); creates the file when missing. Throws
  // std::runtime_error when it cannot be read or written.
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
  fernet::Key key_for_save_locked();

  std::filesystem::path key_path_;
  std::filesystem::path token_file_;
  std::mutex mutex_;
};

}  // namespace credstore
