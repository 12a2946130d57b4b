// A folder of its own for a file reader's target, emptied before each input, and a snapshot of
// what a folder holds, so a target can tell which files a reader changed, added or removed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// File name -> bytes of every file in the folder (not in its subfolders).
using FolderContents = std::map<std::string, std::string>;

FolderContents folder_contents(const std::filesystem::path& folder);

class ScratchFolder {
 public:
  // A new folder under the system's temporary folder, readable by its owner only, removed with
  // everything in it at the end.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }
  std::filesystem::path operator/(std::string_view name) const { return path() / name; }

  // Removes everything in the folder.
  void clear() const;
  void write(std::string_view name, std::string_view bytes) const;
  // Empties the folder, then writes the one file.
  void reset(std::string_view name, std::string_view bytes) const {
    clear();
    write(name, bytes);
  }
  FolderContents contents() const { return folder_contents(path()); }

 private:
  std::filesystem::path folder_;
};

}  // namespace fuzz
