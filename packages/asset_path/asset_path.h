// Finds every asset of the program (images, sounds, fonts, language files) under one asset base:
// the environment variable TARNWICK_ASSET_DIR, else "<folder of the executable>/../assets".
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace asset_path {

class AssetMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// TARNWICK_ASSET_DIR when set and non-empty, else "<executable folder>/../assets".
std::filesystem::path default_base();

// Settles the asset base (the default unless set_base chose one), makes it the first folder of
// the widgets' search for relative image paths ("images/eye_open.png"), in place of the base an
// earlier call registered, and logs it at debug level.
void init_resources();

// The asset base in use (`_BASE`); the default base until one is set.
std::filesystem::path base();
void set_base(const std::filesystem::path& base);

// A folder under the base ("cards", "images", ...); a file name is appended with operator/.
std::filesystem::path join(std::string_view folder);

// The file an asset name stands for: a relative path under the base, and a bare file name in the
// base or one of its asset folders; fonts fall back to the system's Noto CJK fonts. An absolute
// name or one with a ".." part is never resolved (names may come from the server).
std::optional<std::filesystem::path> find(const std::filesystem::path& name);

// As find, but a missing asset throws AssetMissing.
std::string must_find(const std::filesystem::path& name);

// Where the asset would be under the base, whether or not it exists (for optional files).
std::filesystem::path expected(const std::filesystem::path& name);

}  // namespace asset_path
