// Writing the generated files: each one atomically (a temporary file renamed into place), so a
// failed or interrupted run never leaves a half-written asset behind.
#pragma once

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <string_view>

namespace assetgen {

// Writes `bytes` to `root`/`relative`, creating folders; throws std::runtime_error on failure.
void write_asset(const std::filesystem::path& root, std::string_view relative,
                 const QByteArray& bytes);

// The image as PNG data; throws when it cannot be encoded.
QByteArray png_bytes(const QImage& image);

}  // namespace assetgen
