// Files only their owner may read: written atomically (a temporary file in the same folder, flushed
// to disk, then renamed or linked into place) with mode 0600, so a reader never sees half a secret
// and no other user ever sees one. Reads open regular files only, and never wait on what stands at
// the path (a FIFO, a device).
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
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
// cannot be read, is not a regular file, or holds more than `max_bytes`.
std::optional<std::string> read_file_bytes(
    const std::filesystem::path& path,
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// Removes the temporary files that writes of `path` left behind when their process was killed or
// crashed before the rename; answers how many. A write under way in a running process (this one
// or another) is left alone. The program calls it as it starts.
std::size_t remove_interrupted_writes(const std::filesystem::path& path);

// Creates the file empty with mode 0600 when it is missing and makes an existing one 0600 (a log
// file that a library opens itself). Throws PrivateFileError, also when it is not a regular file.
void protect_private_file(const std::filesystem::path& path);

// Creates the folder (and its parents) and gives it mode 0700. Throws PrivateFileError.
void create_private_folder(const std::filesystem::path& path);

}  // namespace platform
