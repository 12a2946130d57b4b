/*
 * Resolves asset names against a base folder: the one given to set_base, else a default worked out
 * anew on each call. A lookup tries the name under the base, then, for a bare name, a fixed list
 * of folders, then the system's fonts. The chosen base and the folder registered for the widgets
 * are shared state under one mutex. After set_base, the widgets' search follows once
 * init_resources runs again.
 */
#include <packages/asset_path/asset_path.h>

#include <resource_paths/resource_paths.h>
#include <tarnlog/logger.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace asset_path {

namespace {

std::mutex base_mutex;
std::optional<fs::path> chosen_base;
// The folder init_resources gave the widgets' image search, replaced when the base changes.
std::optional<QString> registered_folder;

// Searched in this order and the first hit wins: a bare name present in both images and cards
// resolves to images.
constexpr std::array<const char*, 8> kAssetFolders = {"images",  "cards", "avatars", "sound",
                                                      "bgmusic", "fonts", "locales", "data"};
constexpr const char* kSystemFontDir = "/usr/share/fonts/opentype/noto";

// On Linux /proc/self/exe links to the running program; if it can't be read, the working folder
// stands in.
fs::path executable_folder() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
  return fs::current_path(ec);
}

// Compares whole path parts, so "a/../b" matches and "a..b" does not.
bool has_parent_step(const fs::path& p) {
  for (const auto& part : p)
    if (part == "..") return true;
  return false;
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool is_font(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

std::optional<fs::path> system_font(const fs::path& name) {
  const fs::path dir(kSystemFontDir);
  // Only the file name counts here, so "fonts/X.otf" is looked up as "X.otf" in the system folder.
  if (is_file(dir / name.filename())) return dir / name.filename();
  // The Noto Sans SC faces of the program are the simplified-Chinese faces of Noto Sans CJK.
  const bool bold = name.filename().string().find("Bold") != std::string::npos;
  // A name containing "Bold" gets the bold face; other weights, such as "NotoSansSC-Medium.otf",
  // get the regular one.
  const fs::path cjk = dir / (bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc");
  if (is_file(cjk)) return cjk;
  return std::nullopt;
}

}  // namespace

fs::path default_base() {
  if (const char* env = std::getenv("TARNWICK_ASSET_DIR"); env && *env) return fs::path(env);
  // Normalising works on the text alone: "/opt/app/bin/../assets" becomes "/opt/app/assets".
  return (executable_folder() / ".." / "assets").lexically_normal();
}

void init_resources() {
  // base() locks base_mutex itself, so it must be called before the lock below: the mutex is not
  // recursive.
  const auto b = base();
  const QString folder = QString::fromStdString(b.string());
  {
    std::lock_guard lock(base_mutex);
    if (registered_folder && *registered_folder != folder)
      resource_paths::remove_resource_path(*registered_folder);
    registered_folder = folder;
  }
  resource_paths::prepend_resource_path(folder);
  TARN_LOG_DEBUG("Asset base: {}", b.string());
}

fs::path base() {
  {
    std::lock_guard lock(base_mutex);
    if (chosen_base) return *chosen_base;
  }
  return default_base();
}

void set_base(const fs::path& new_base) {
  std::lock_guard lock(base_mutex);
  // An empty path takes the choice back, and base() returns the default again.
  if (new_base.empty())
    chosen_base.reset();
  else
    chosen_base = new_base;
}

fs::path join(std::string_view folder) { return base() / fs::path(folder); }

fs::path expected(const fs::path& name) { return name.is_absolute() ? name : base() / name; }

std::optional<fs::path> find(const fs::path& name) {
  // A root ("/x", "C:\x", even "C:x") would leave the base as surely as "..".
  if (name.empty() || name.has_root_path() || has_parent_step(name)) return std::nullopt;
  // Read once, so every candidate is tried under the same base even if another thread calls
  // set_base meanwhile.
  const auto b = base();
  if (is_file(b / name)) return b / name;
  if (!name.has_parent_path()) {
    for (const char* folder : kAssetFolders)
      if (is_file(b / folder / name)) return b / folder / name;
  }
  if (is_font(name)) return system_font(name);
  return std::nullopt;
}

std::string must_find(const fs::path& name) {
  if (auto found = find(name)) return found->string();
  throw AssetMissing("asset not found: " + name.string());
}

}  // namespace asset_path
