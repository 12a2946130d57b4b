// Picture files that tests need and no encoder writes: a PNG whose header claims a size its data
// does not have (a decompression bomb's shape, without its bytes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline std::uint32_t crc32_of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

inline std::string png_chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32_of(type + data));
}

// A PNG whose header claims `width` x `height` (8-bit RGBA), its pixel data cut short.
inline std::string header_only_png(const std::filesystem::path& path, int width, int height) {
  const std::string ihdr = be32(static_cast<std::uint32_t>(width)) +
                           be32(static_cast<std::uint32_t>(height)) +
                           std::string("\x08\x06\0\0\0", 5);
  std::ofstream(path, std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n", 8) << png_chunk("IHDR", ihdr)
      << png_chunk("IDAT", std::string("\x78\x9c", 2)) << png_chunk("IEND", "");
  return path.string();
}

}  // namespace testsupport
