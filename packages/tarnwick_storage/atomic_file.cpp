#include <packages/tarnwick_storage/atomic_file.h>

#include <platform/secure/private_file.h>

namespace tarnwick_storage {

// The local files hold the player's settings and saved game: the owner-only atomic write of the
// platform layer serves them as well as it serves the token files.
void write_file_atomically(const std::filesystem::path& path, std::string_view content) {
  try {
    platform::write_private_file(path, content);
  } catch (const platform::PrivateFileError& e) {
    throw StorageError(e.what());
  }
}

}  // namespace tarnwick_storage
