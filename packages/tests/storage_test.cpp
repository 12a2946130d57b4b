#include <packages/tarnwick_storage/storage.h>
#include <packages/tests/temp_dir.h>
#include <tarnlog/logger.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace {

using packages::testing::read_text;
using packages::testing::TempDir;
using tarnwick_storage::Record;
using tarnwick_storage::Storage;

TEST(Storage, RecordsRoundTripInEachFile) {
  TempDir dir;
  Storage storage(dir / "data");
  EXPECT_EQ(storage.ensure_dir(), (dir / "data").string());
  const Record params = {{"language", "CHN"},
                         {"avatar_files", {"a.png", "b.png"}},
                         {"music_on", false},
                         {"nickname", "玩家"}};
  const Record meta = {{"install_id", "x"}, {"first_seen", "2026-01-02"}};
  const Record game = {{"hands", {{{"7", "♠"}}}}, {"score", 35}};
  storage.save_params(params);
  storage.save_install_meta(meta);
  storage.save_game_state(game);
  EXPECT_EQ(storage.load_params(), params);
  EXPECT_EQ(storage.load_install_meta(), meta);
  EXPECT_EQ(storage.load_game_state(), game);
  // Key order is kept in the file.
  EXPECT_LT(read_text(storage.params_path()).find("language"),
            read_text(storage.params_path()).find("nickname"));
}

TEST(Storage, MissingOrCorruptFilesReadAsAbsentAndAreKeptAside) {
  TempDir dir;
  Storage storage(dir.path());
  EXPECT_FALSE(storage.load_params());
  for (const std::string bad : {"{\"language\": ", "[1, 2]", "\xff\xfe", ""}) {
    dir.write("params.json", bad);
    testsupport::LogCapture cap;
    EXPECT_FALSE(storage.load_params()) << bad;
    EXPECT_TRUE(cap.contains("Ignoring unreadable file")) << bad;
    EXPECT_FALSE(std::filesystem::exists(storage.params_path()));
    EXPECT_EQ(read_text(storage.params_path() + ".corrupt"), bad);
  }
  // A folder in the file's place is left alone.
  std::filesystem::create_directory(storage.meta_data_path());
  EXPECT_FALSE(storage.load_install_meta());
  EXPECT_TRUE(std::filesystem::is_directory(storage.meta_data_path()));
}

TEST(Storage, FailuresToCreateOrWriteRaise) {
  TempDir dir;
  dir.write("file", "x");
  Storage storage(dir / "file" / "data");
  EXPECT_THROW(storage.ensure_dir(), tarnwick_storage::StorageError);
  EXPECT_THROW(storage.save_params(Record::object()), tarnwick_storage::StorageError);
  EXPECT_THROW(storage.setup_file_logging(), tarnwick_storage::StorageError);
}

TEST(Storage, FileLoggingWritesTheLoggerIntoTheLogFileUntilStopped) {
  TempDir dir;
  {
    Storage storage(dir.path());
    storage.setup_file_logging(spdlog::level::info);
    TARN_LOG_INFO("line {}", 1);
    TARN_LOG_DEBUG("hidden");
    tarnlog::logger().flush();
  }
  TARN_LOG_INFO("after");
  const auto text = read_text(dir / "tarnwick.log");
  EXPECT_NE(text.find("[info] line 1"), std::string::npos);
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST(StorageDataDir, EnvironmentOverride) {
  ::setenv("TARNWICK_DATA_DIR", "/tmp/tarnwick-data", 1);
  EXPECT_EQ(tarnwick_storage::default_data_dir(), "/tmp/tarnwick-data");
  ::unsetenv("TARNWICK_DATA_DIR");
  EXPECT_EQ(tarnwick_storage::default_data_dir().filename(), "tarnwick");
}

}  // namespace
