// Files only their owner may read: written atomically (a temporary file in the same folder, flushed
// to disk, then renamed or linked into place) with mode 0600, so a reader never sees half a secret
// and no other user ever sees one.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class PrivateFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file (or creates it). Throws PrivateFileError; the old file is then left as it was.
void write_private_file(const std::filesystem::path& path, std::string_view content);

// Creates the file only when no file is there yet, atomically even against another process doing
// the same. False (and nothing written) when a file already existed. Throws PrivateFileError.
bool create_private_file(const std::filesystem::path& path, std::string_view content);

// The whole file, or no value when it does not exist. Throws PrivateFileError when it exists but
// cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace platform
