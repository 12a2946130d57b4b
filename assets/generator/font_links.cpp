#include <assets/generator/font_links.h>

#include <assets/asset_names.h>
#include <assets/generator/fonts.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

void place(const fs::path& source, const fs::path& target) {
  if (!fs::is_regular_file(source)) throw std::runtime_error("missing font " + source.string());
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  // A link from an earlier build is replaced through a temporary name, so the target is never
  // missing while the shell might read it.
  const fs::path temporary = target.string() + ".new";
  fs::remove(temporary, error);
  fs::create_symlink(source, temporary, error);
  if (error) {
    error.clear();
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
  }
  if (!error) fs::rename(temporary, target, error);
  if (error) {
    throw std::runtime_error("cannot place font " + target.string() + ": " + error.message());
  }
}

}  // namespace

void link_fonts(const fs::path& font_dir, const fs::path& out) {
  const fs::path regular = fs::absolute(font_dir / NOTO_SANS_REGULAR);
  const fs::path bold = fs::absolute(font_dir / NOTO_SANS_BOLD);
  place(regular, out / std::string(assets::FONT_REGULAR_FILE));
  place(bold, out / std::string(assets::FONT_BOLD_FILE));
  place(regular, out / std::string(assets::FONT_REGULAR_BARE_FILE));
}

}  // namespace assetgen
