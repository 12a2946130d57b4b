#include <fuzz/scratch_folder.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fuzz {

FolderContents folder_contents(const fs::path& folder) {
  FolderContents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ostringstream bytes;
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes << in.rdbuf();
    }
    contents.emplace(entry.path().filename().string(), bytes.str());
  }
  return contents;
}

void ScratchFolder::clear() const {
  for (const auto& entry : fs::directory_iterator(path())) fs::remove_all(entry.path());
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write into the scratch folder");
}

}  // namespace fuzz
