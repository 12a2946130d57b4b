/*
 * Picks the token store for a platform name and finds the user's home folder. Each branch of
 * make_token_store() wires its store to its own backing: a key store with the data folder, the
 * system keychain, or the home folder.
 */
#include <platform/secure/keychain.h>
#include <platform/secure/keystore.h>
#include <services/credstore/android_token_storage.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/ios_keychain.h>
#include <services/credstore/token_store.h>

#include <cstdlib>

namespace credstore {

std::filesystem::path default_home_dir() {
#if defined(_WIN32)
  const char* home = std::getenv("USERPROFILE");
#else
  const char* home = std::getenv("HOME");
#endif
  // An empty variable counts as unset; both fall back to the working directory.
  return home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
}

std::unique_ptr<TokenStore> make_token_store(const StoreFolders& folders,
                                             const std::string& platform) {
  if (platform == "android") {
    // On Android the key store ignores the folder; the stand-in keeps its keys there.
    auto keystore = platform::open_keystore(folders.data / "keystore");
    return std::make_unique<AndroidTokenStore>(
        std::make_shared<AndroidTokenStorage>(std::move(keystore), folders.data));
  }
  if (platform == "ios") {
    return std::make_unique<IosTokenStore>(std::make_shared<IOSKeychain>(
        platform::system_keychain(), "Tarnwick", std::nullopt, false, tarnwick_keychain_logger()));
  }
  // An unknown or empty name also ends here, without an error.
  return std::make_unique<DesktopTokenFile>(folders.home);
}

}  // namespace credstore
