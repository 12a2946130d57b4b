/*
 * Runs the private-file functions on a real folder that each test makes afresh, so no test sees
 * another's files. The tests read the bytes back, compare permission bits and count the folder's
 * entries to show what a call left behind. Refusals are expected as PrivateFileError, while a file
 * that does not exist reads as nullopt. Threads and a forked child stand in for other writers.
 */
#include <platform/secure/private_file.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testsupport::mode_of;
using testsupport::TempDir;
namespace fs = std::filesystem;
const fs::perms OWNER_ONLY = fs::perms::owner_read | fs::perms::owner_write;

TEST(PrivateFile, WritesOwnerOnlyAndReplacesWhole) {
  TempDir dir;
  const fs::path file = dir.path() / "secret.dat";
  EXPECT_EQ(read_file_bytes(file), std::nullopt);
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a" and the test would not show that contents are treated as raw bytes.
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
  TempDir dir;
  const fs::path file = dir.path() / "secret.dat";
  write_private_file(file, "old");
  // The folder loses write permission but the file keeps its own, so overwriting the file in place
  // would still succeed. Expecting a throw therefore pins down that a write needs a new entry in
  // the folder.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_THROW(write_private_file(file, "new"), PrivateFileError);
    EXPECT_THROW(create_private_file(dir.path() / "other", "new"), PrivateFileError);
    EXPECT_EQ(read_file_bytes(file), "old");
  }
  // Permission comes back first, so that the next throw can only be due to the missing parent
  // folder.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_THROW(write_private_file(dir.path() / "missing" / "f", "x"), PrivateFileError);
}

TEST(PrivateFile, CreateKeepsWhateverWasThereFirst) {
  TempDir dir;
  const fs::path file = dir.path() / "key";
  std::atomic<int> created{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // `i` is copied because the loop goes on changing it; the rest is captured by reference, which
    // holds because every thread is joined before those locals are read or destroyed.
    threads.emplace_back([&, i] {
      if (create_private_file(file, "writer " + std::to_string(i))) ++created;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(created, 1);
  const auto content = read_file_bytes(file);
  // Stops the test here when nothing was read, since the next check dereferences `content`.
  ASSERT_TRUE(content);
  // Any of the eight writers may win, so only the prefix is fixed; searching backwards from
  // position 0 can match nowhere but at the start.
  EXPECT_EQ(content->rfind("writer ", 0), 0u);
  EXPECT_EQ(mode_of(file), OWNER_ONLY);
  EXPECT_FALSE(create_private_file(file, "late"));
  EXPECT_EQ(read_file_bytes(file), content);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Opening a FIFO for reading waits for a writer: a read must never do that.
TEST(PrivateFile, ReadsTakeRegularFilesOnlyAndNeverWait) {
  TempDir dir;
  const fs::path fifo = dir.path() / "tokens";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing ever opens the other end, so a read that waited would hang the test instead of failing
  // it.
  EXPECT_THROW(read_file_bytes(fifo), PrivateFileError);
  EXPECT_THROW(read_file_bytes(dir.path()), PrivateFileError);
  EXPECT_EQ(read_file_bytes(dir.path() / "none" / "deeper"), std::nullopt);
}

TEST(PrivateFile, ReadsRefuseMoreThanTheirLimit) {
  TempDir dir;
  const fs::path file = dir.path() / "settings";
  write_private_file(file, std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100, and a limit of 99 throws rather than
  // returning a shortened result.
  EXPECT_EQ(read_file_bytes(file, 100)->size(), 100u);
  EXPECT_THROW(read_file_bytes(file, 99), PrivateFileError);
}

TEST(PrivateFile, LeftoversOfWritersThatAreGoneAreRemoved) {
  TempDir dir;
  const fs::path file = dir.path() / "params.json";
  write_private_file(file, "{}");
  // Yields a process id that was real but no longer runs. The child must also be waited for,
  // because an exited child keeps its id until then.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = ".params.json." + std::to_string(gone) + ".aB3dE9";
  const std::string older = ".params.json.Zz09aB";  // written before names held a process id
  const std::string running = ".params.json." + std::to_string(::getpid()) + ".qQ1wW2";
  // Each name misses the removable pattern in one way: its process still runs, the ending is too
  // short, it belongs to another file, the leading dot is absent, or the ending has dashes.
  const std::vector<std::string> kept = {running, ".params.json.short", ".other.json.aB3dE9",
                                         "params.json.aB3dE9", ".params.json.12.a-b-c-"};
  for (const auto& name : kept) write_private_file(dir.path() / name, "x");
  write_private_file(dir.path() / dead, "half");
  write_private_file(dir.path() / older, "half");
  EXPECT_EQ(remove_interrupted_writes(file), 2u);
  EXPECT_FALSE(fs::exists(dir.path() / dead));
  EXPECT_FALSE(fs::exists(dir.path() / older));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_EQ(read_file_bytes(file), "{}");
  EXPECT_EQ(remove_interrupted_writes(dir.path() / "missing" / "file"), 0u);
}

TEST(PrivateFile, ProtectedFilesAndFoldersAreTheOwnersAlone) {
  TempDir dir;
  const fs::path folder = dir.path() / "data" / "tarnwick";
  create_private_folder(folder);
  EXPECT_EQ(mode_of(folder), fs::perms::owner_all);
  fs::permissions(folder, fs::perms::all);
  // The second call meets an existing folder opened to everyone and must tighten it, not just
  // accept it.
  create_private_folder(folder);
  EXPECT_EQ(mode_of(folder), fs::perms::owner_all);

  const fs::path log = folder / "tarnwick.log";
  // The log does not exist yet, so this call creates it empty; the later call finds contents and
  // may change only the permissions.
  protect_private_file(log);
  EXPECT_EQ(mode_of(log), OWNER_ONLY);
  EXPECT_EQ(fs::file_size(log), 0u);
  write_private_file(log, "kept");
  fs::permissions(log, fs::perms::all);
  protect_private_file(log);
  EXPECT_EQ(mode_of(log), OWNER_ONLY);
  EXPECT_EQ(read_file_bytes(log), "kept");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(protect_private_file(folder / "fifo"), PrivateFileError);
}

}  // namespace
}  // namespace platform
