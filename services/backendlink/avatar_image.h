// The picture of an avatar upload, prepared in memory: decoded, made 8-bit RGBA, shrunk with
// Lanczos resampling into 512 x 512 when its file is larger than ONE_MB, and encoded as PNG.
#pragma once

#include <cstdint>
#include <string>

namespace backendlink {

// A decimal megabyte: files larger than this are shrunk before upload.
inline constexpr std::uintmax_t ONE_MB = 1000000;
inline constexpr int AVATAR_BOX = 512;

// The PNG bytes. Throws std::runtime_error when the file is not a picture that can be read, or
// when encoding fails.
std::string prepare_avatar_png(const std::string& file_path);

}  // namespace backendlink
