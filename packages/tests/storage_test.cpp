#include <packages/tarnwick_storage/storage.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using tarnwick_storage::Record;
using tarnwick_storage::Storage;
using testsupport::read_text;
using testsupport::TempDir;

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

// A file of any of the three kinds that nests past the limit or holds more than its kind may reads
// as absent and is kept aside (a 100,000-level saved game once ran out of memory); a wide one is
// read whole.
TEST(Storage, EveryRecordFileRefusesDeepAndHugeFilesAndReadsWideOnes) {
  using testsupport::JsonShape;
  TempDir dir;
  const Storage storage(dir.path());
  struct Kind {
    const char* name;
    std::string path;
    tarnjson::JsonLimits limits;
    std::function<std::optional<Record>()> load;
  };
  const Kind kinds[] = {
      {"settings", storage.params_path(), tarnjson::SETTINGS_FILE,
       [&] { return storage.load_params(); }},
      {"install record", storage.meta_data_path(), tarnjson::INSTALL_RECORD,
       [&] { return storage.load_install_meta(); }},
      {"saved game", storage.game_state_path(), tarnjson::SAVED_GAME,
       [&] { return storage.load_game_state(); }},
  };
  for (const Kind& k : kinds) {
    for (const JsonShape shape : {JsonShape::deep, JsonShape::wide, JsonShape::huge}) {
      const std::string what = std::string(k.name) + ", " + shape_name(shape);
      const std::string text =
          testsupport::shaped(R"({"language": "CHN"})", shape, k.limits.max_bytes);
      dir.write(std::filesystem::path(k.path).filename().string(), text);
      testsupport::LogCapture cap;
      const auto loaded = k.load();
      if (shape == JsonShape::wide) {
        ASSERT_TRUE(loaded) << what;
        EXPECT_EQ((*loaded)["language"], "CHN") << what;
        EXPECT_EQ(loaded->begin().key(), "language") << what;
        continue;
      }
      EXPECT_FALSE(loaded) << what;
      EXPECT_TRUE(cap.contains("Ignoring unreadable file " + k.path)) << what;
      EXPECT_FALSE(std::filesystem::exists(k.path)) << what;
      EXPECT_EQ(std::filesystem::file_size(k.path + ".corrupt"), text.size()) << what;
    }
  }
}

// A FIFO would block an open for reading until a writer came.
TEST(Storage, AFifoAtASettingsPathIsNeverWaitedOn) {
  TempDir dir;
  const Storage storage(dir.path());
  ASSERT_EQ(::mkfifo(storage.params_path().c_str(), 0600), 0);
  testsupport::LogCapture cap;
  EXPECT_FALSE(storage.load_params());
  EXPECT_TRUE(cap.contains("not a regular file"));
  storage.save_params({{"language", "CHN"}});
  EXPECT_EQ(storage.load_params(), Record({{"language", "CHN"}}));
}

// Records were written indented: a value nested 20,000 levels made an 800 MB file.
TEST(Storage, AFileGrowsWithItsRecordsContentNotItsDepth) {
  TempDir dir;
  const Storage storage(dir.path());
  Record deep = Record::array();
  for (int i = 0; i < 30; ++i) deep = Record::array({std::move(deep)});
  storage.save_game_state({{"hands", deep}, {"score", 35}});
  const std::string text = read_text(storage.game_state_path());
  EXPECT_EQ(text, "{\n  \"hands\": " + deep.dump() + ",\n  \"score\": 35\n}\n");
}

// What a save writes, its load reads: a record past its kind's limits is refused when saved, with
// a log line, and the last good file stays (a 1,000,000-byte settings record was saved as
// 1,307,694 bytes and then refused, so the settings fell back to the defaults).
TEST(Storage, ARecordItsLoadWouldRefuseIsNotSavedAndTheLastGoodFileStays) {
  TempDir dir;
  const Storage storage(dir.path());
  const Record good = {{"language", "CHN"}};
  Record deep = Record::array();
  for (int i = 0; i < 40; ++i) deep = Record::array({std::move(deep)});
  struct Kind {
    const char* name;
    std::size_t max_bytes;
    std::function<void(const Record&)> save;
    std::function<std::optional<Record>()> load;
  };
  const Kind kinds[] = {
      {"settings", tarnjson::SETTINGS_FILE.max_bytes,
       [&](const Record& r) { storage.save_params(r); }, [&] { return storage.load_params(); }},
      {"saved game", tarnjson::SAVED_GAME.max_bytes,
       [&](const Record& r) { storage.save_game_state(r); },
       [&] { return storage.load_game_state(); }},
      {"staged save", tarnjson::SAVED_GAME.max_bytes,
       [&](const Record& r) {
         storage.stage_game_state(r);
         storage.commit_staged_game_state();
       },
       [&] { return storage.load_game_state(); }},
  };
  for (const Kind& k : kinds) {
    k.save(good);
    // Escapes make the text longer than the value: under the limit in memory, over it on disk.
    const Record escaped = {{"language", "CHN"}, {"nickname", std::string(k.max_bytes / 2, '"')}};
    const Record huge = {{"nickname", std::string(k.max_bytes, 'x')}};
    for (const Record& bad : {escaped, huge, Record{{"hands", deep}}}) {
      testsupport::LogCapture cap;
      EXPECT_THROW(k.save(bad), tarnwick_storage::StorageError) << k.name;
      EXPECT_TRUE(cap.contains("the record would be refused when read")) << k.name;
      EXPECT_EQ(k.load(), good) << k.name;
    }
    // Just under the limit is saved and read back.
    Record fits = {{"n", std::string(k.max_bytes - 64, 'x')}};
    k.save(fits);
    EXPECT_EQ(k.load(), fits) << k.name;
  }
}

TEST(Storage, TheFolderAndTheLogFileAreTheOwnersAlone) {
  TempDir dir;
  Storage storage(dir / "data");
  storage.ensure_dir();
  EXPECT_EQ(std::filesystem::status(dir / "data").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  storage.setup_file_logging(spdlog::level::info);
  EXPECT_EQ(
      std::filesystem::status(storage.log_file_path()).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  storage.stop_file_logging();
}

TEST(Storage, TemporaryFilesOfInterruptedSavesGoAtTheNextStart) {
  TempDir dir;
  const Storage storage(dir.path());
  storage.save_params({{"language", "CHN"}});
  // An earlier version's names; and a save under way in this process, which stays.
  for (const char* name :
       {".params.json.aB3dE9", ".install_meta.json.Zz09aB", ".game_state.json.qwerty"})
    dir.write(name, "half");
  const std::string running = ".params.json." + std::to_string(::getpid()) + ".aB3dE9";
  dir.write(running, "x");
  storage.remove_interrupted_saves();
  for (const char* name :
       {".params.json.aB3dE9", ".install_meta.json.Zz09aB", ".game_state.json.qwerty"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir / running));
  EXPECT_EQ(storage.load_params(), Record({{"language", "CHN"}}));
}

// A link planted at the log's path: the program neither writes to the file it points at nor
// changes its mode.
TEST(Storage, TheLogFileIsNotOpenedThroughASymbolicLink) {
  TempDir dir;
  Storage storage(dir / "data");
  storage.ensure_dir();
  dir.write("elsewhere", "someone else's file\n");
  std::filesystem::permissions(dir / "elsewhere", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read);
  std::filesystem::create_symlink(dir / "elsewhere", storage.log_file_path());
  EXPECT_THROW(storage.setup_file_logging(), tarnwick_storage::StorageError);
  TARN_LOG_INFO("a line for the log file");
  tarnlog::logger().flush();
  EXPECT_EQ(read_text(dir / "elsewhere"), "someone else's file\n");
  EXPECT_NE(
      std::filesystem::status(dir / "elsewhere").permissions() & std::filesystem::perms::group_read,
      std::filesystem::perms::none);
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
