// Writes a file so that a reader sees either the old or the new content, never a half-written one:
// a temporary file beside it, flushed to disk, then renamed over it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace tarnwick_storage {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws StorageError when the file cannot be written; the old file is then left as it was.
void write_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace tarnwick_storage
