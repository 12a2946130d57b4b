// What the token manager needs of a platform's token store: save two texts, load them back, clear.
// One store per process, chosen by the platform name (make_token_store).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace credstore {

// Each token is a text, or no value when nothing is stored for it.
struct TokenPair {
  std::optional<std::string> access;
  std::optional<std::string> refresh;
  bool operator==(const TokenPair&) const = default;
};

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  // Stores both texts (either may be empty). Throws std::runtime_error when a store that must
  // report it (the desktop file) cannot write.
  virtual void save(const std::string& access, const std::string& refresh) = 0;
  // Never throws: a damaged or unreadable store loads as no value for both, with a log line.
  virtual TokenPair load() = 0;
  // Removes both stored tokens.
  virtual void clear() = 0;
};

// Where the stores keep their files: the desktop token files lie in `home`, the Android token file
// (and, on this machine, the key store stand-in) in `data`.
struct StoreFolders {
  std::filesystem::path home;
  std::filesystem::path data;
};

// The user's home folder: HOME, or USERPROFILE on Windows.
std::filesystem::path default_home_dir();

// The store of the platform `platform_name` names (the platform name the application settled at
// start-up): "android", "ios", or else the desktop token file.
std::unique_ptr<TokenStore> make_token_store(const StoreFolders& folders,
                                             const std::string& platform_name);

}  // namespace credstore
