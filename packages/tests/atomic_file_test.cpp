#include <packages/tarnwick_storage/atomic_file.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

namespace {

using testsupport::read_text;
using testsupport::TempDir;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const auto target = dir.write("params.json", "old content that is longer");
  tarnwick_storage::write_file_atomically(target, "new");
  EXPECT_EQ(read_text(target), "new");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

TEST(AtomicFile, AFailedWriteThrowsAndKeepsTheOldFile) {
  TempDir dir;
  // A folder where the file should be: the rename cannot replace it.
  std::filesystem::create_directories(dir / "taken" / "inside");
  EXPECT_THROW(tarnwick_storage::write_file_atomically(dir / "taken", "x"),
               tarnwick_storage::StorageError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
  // A parent that is a file: no temporary can be made.
  dir.write("plain", "keep");
  EXPECT_THROW(tarnwick_storage::write_file_atomically(dir / "plain" / "child.json", "x"),
               tarnwick_storage::StorageError);
  EXPECT_EQ(read_text(dir / "plain"), "keep");
}

}  // namespace
