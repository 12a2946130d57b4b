#include <platform/secure/private_file.h>
#include <platform/secure/tests/temp_folder.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testing::mode_of;
using testing::TempFolder;
namespace fs = std::filesystem;
const fs::perms OWNER_ONLY = fs::perms::owner_read | fs::perms::owner_write;

TEST(PrivateFile, WritesOwnerOnlyAndReplacesWhole) {
  TempFolder dir;
  const fs::path file = dir.path() / "secret.dat";
  EXPECT_EQ(read_file_bytes(file), std::nullopt);
  write_private_file(file, std::string("a\0b", 3));
  EXPECT_EQ(read_file_bytes(file), std::string("a\0b", 3));
  EXPECT_EQ(mode_of(file), OWNER_ONLY);
  // A file that was readable by others is replaced by an owner-only one.
  fs::permissions(file, fs::perms::all);
  write_private_file(file, "second");
  EXPECT_EQ(read_file_bytes(file), "second");
  EXPECT_EQ(mode_of(file), OWNER_ONLY);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PrivateFile, FailuresLeaveTheOldFile) {
  TempFolder dir;
  const fs::path file = dir.path() / "secret.dat";
  write_private_file(file, "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_THROW(write_private_file(file, "new"), PrivateFileError);
    EXPECT_THROW(create_private_file(dir.path() / "other", "new"), PrivateFileError);
    EXPECT_EQ(read_file_bytes(file), "old");
  }
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_THROW(write_private_file(dir.path() / "missing" / "f", "x"), PrivateFileError);
}

TEST(PrivateFile, CreateKeepsWhateverWasThereFirst) {
  TempFolder dir;
  const fs::path file = dir.path() / "key";
  std::atomic<int> created{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      if (create_private_file(file, "writer " + std::to_string(i))) ++created;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(created, 1);
  const auto content = read_file_bytes(file);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->rfind("writer ", 0), 0u);
  EXPECT_EQ(mode_of(file), OWNER_ONLY);
  EXPECT_FALSE(create_private_file(file, "late"));
  EXPECT_EQ(read_file_bytes(file), content);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace platform
