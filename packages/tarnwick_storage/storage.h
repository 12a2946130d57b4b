// The program's local files (settings, install metadata, saved single-player game, log file) in
// one owner-only data folder. Records are JSON objects; every file is written atomically, and a
// file that cannot be read or parsed, or breaks its kind's size or nesting limit, reads as absent,
// with a warning, and is kept aside as "<name>.corrupt".
#pragma once

#include <packages/tarnwick_storage/atomic_file.h>
#include <tarnjson/read_json.h>

#include <spdlog/common.h>
#include <spdlog/sinks/sink.h>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick_storage {

using Record = nlohmann::ordered_json;

// TARNWICK_DATA_DIR when set and non-empty, else the user's data folder + "/tarnwick".
std::filesystem::path default_data_dir();

class Storage {
 public:
  explicit Storage(std::filesystem::path data_dir);
  ~Storage();  // removes the file sink it added
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Creates the data folder (and its parents) readable by its owner only; returns its path.
  // Throws StorageError.
  std::string ensure_dir();
  // Removes the temporary files that saves interrupted by a kill or crash left in the folder; the
  // program calls it once at start, before anything is saved.
  void remove_interrupted_saves() const;
  // Adds a file sink on the log file (created owner-only) to the "tarnwick" logger. Throws
  // StorageError.
  void setup_file_logging(spdlog::level::level_enum level = spdlog::level::info);
  void stop_file_logging();

  std::string log_file_path() const;
  std::string meta_data_path() const;
  std::string params_path() const;
  std::string game_state_path() const;

  // No value when the file is absent, unreadable or not a JSON object. Saves throw StorageError,
  // also for a record its load would refuse (the last good file is kept).
  std::optional<Record> load_params() const;
  void save_params(const Record& params) const;
  std::optional<Record> load_install_meta() const;
  void save_install_meta(const Record& meta) const;
  std::optional<Record> load_game_state() const;
  void save_game_state(const Record& state) const;
  // A save in two steps, so the last good save stays until a new one is complete (written and,
  // when the user is signed in, registered with the server): the record goes to a file of its
  // own, which the commit puts in the saved game's place at once, or which the discard drops.
  // Both throw StorageError; a failed commit leaves the last good save.
  void stage_game_state(const Record& state) const;
  void commit_staged_game_state() const;
  void discard_staged_game_state() const;
  std::string staged_game_state_path() const;

 private:
  std::filesystem::path dir_;
  std::shared_ptr<spdlog::sinks::sink> file_sink_;
};

// The record in a JSON file, member order kept: no value (and a warning) when it is missing,
// unreadable, refused by `limits` or not an object.
std::optional<Record> read_record(const std::filesystem::path& path,
                                  const tarnjson::JsonLimits& limits);
// One top-level member per line, each value on one line: the file grows with the record's content,
// never with its depth. A text that read_record would refuse under `limits` is not written: it
// throws StorageError and the file on disk stays as it was.
void write_record(const std::filesystem::path& path, const Record& record,
                  const tarnjson::JsonLimits& limits);

}  // namespace tarnwick_storage
