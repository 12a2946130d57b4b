/*
 * Creates a randomly named folder under the system's temporary folder, fills and empties it, and
 * removes it with its owner. The snapshot maps each direct entry's name to its bytes, so two
 * states of a folder compare with ==.
 */
#include <fuzz/scratch_folder.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {

FolderContents folder_contents(const fs::path& folder) {
  FolderContents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ostringstream bytes;
    // A subfolder is listed too, with empty bytes, so that one appearing still shows in a
    // comparison.
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes << in.rdbuf();
    }
    contents.emplace(entry.path().filename().string(), bytes.str());
  }
  return contents;
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  do {  // create_directory answers false when the name is taken
    folder_ = base / ("tarnwick-fuzz-" + std::to_string(random()) + "-" + std::to_string(random()));
  } while (!fs::create_directory(folder_));
  fs::permissions(folder_, fs::perms::owner_all);
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal is ignored instead of thrown out of the destructor, which
  // would end the program.
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

void ScratchFolder::clear() const {
  // Removes the entries but not the folder, so path() stays usable.
  for (const auto& entry : fs::directory_iterator(path())) fs::remove_all(entry.path());
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write into the scratch folder");
}

}  // namespace fuzz
