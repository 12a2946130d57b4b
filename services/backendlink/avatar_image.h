// The picture of an avatar upload, prepared in memory: decoded, made 8-bit RGBA, shrunk with
// Lanczos resampling into 512 x 512 when its file is larger than ONE_MB, and encoded as PNG. The
// decode is bounded: a picture whose header claims more than MAX_SOURCE_PIXELS is refused before
// any pixel is read, and the decoder may never allocate more than DECODE_LIMIT_MB.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace backendlink {

// A decimal megabyte: files larger than this are shrunk before upload.
inline constexpr std::uintmax_t ONE_MB = 1000000;
inline constexpr int AVATAR_BOX = 512;
// 40 million pixels: a phone camera's photo passes, a decompression bomb does not.
inline constexpr long long MAX_SOURCE_PIXELS = 40000000;
inline constexpr int DECODE_LIMIT_MB = 256;

// Why a picture cannot be prepared: it is larger than a picture may be, or it is not a picture
// that can be read (or encoded).
class AvatarImageError : public std::runtime_error {
 public:
  enum class Kind { too_large, unreadable };
  AvatarImageError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The PNG bytes. Throws AvatarImageError.
std::string prepare_avatar_png(const std::string& file_path);

}  // namespace backendlink
