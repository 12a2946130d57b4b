// The interface fonts are the system's Noto CJK collections, put under the names the shell
// looks for: linked where the file system allows it, copied where it does not.
#pragma once

#include <filesystem>

namespace assetgen {

// Places the regular and bold faces from `font_dir` under the asset folder `out`; throws
// std::runtime_error when a source font is missing or cannot be placed.
void link_fonts(const std::filesystem::path& font_dir, const std::filesystem::path& out);

}  // namespace assetgen
