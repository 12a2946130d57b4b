/*
 * Loads and saves the program's JSON records as files in one data folder, and connects the log
 * file to the logger. Loads go through read_record and saves through write_record, each with the
 * limits for its kind of file, and both judge the text with the same parser, so what a save
 * accepts its load can parse. A game can be saved directly, or staged in a second file and then
 * committed over the old save or discarded. The open file sink is the state that changes after
 * construction.
 */
#include <packages/tarnwick_storage/log_file_sink.h>
#include <packages/tarnwick_storage/storage.h>

#include <platform/secure/private_file.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>

#include <QStandardPaths>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace tarnwick_storage {

namespace {

// Moves a refused file to its full name plus ".corrupt", so params.json becomes
// params.json.corrupt, and an earlier file of that name is replaced. A failed move is only logged:
// the load still returns no value.
void set_aside(const fs::path& path, const std::string& why) {
  TARN_LOG_WARN("Ignoring unreadable file {}: {}", path.string(), why);
  std::error_code ec;
  fs::rename(path, fs::path(path.string() + ".corrupt"), ec);
  if (ec) TARN_LOG_WARN("Could not set {} aside: {}", path.string(), ec.message());
}

// Gives the value on one line. Bytes that are not valid UTF-8 become the replacement character,
// where the default handler would throw and stop the save.
std::string value_text(const Record& value) {
  return value.dump(-1, ' ', false, Record::error_handler_t::replace);
}

}  // namespace

fs::path default_data_dir() {
  if (const char* env = std::getenv("TARNWICK_DATA_DIR"); env && *env) return fs::path(env);
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // With no location from Qt, the folder depends on the working directory at the time of the call.
  if (base.isEmpty()) return fs::current_path() / ".tarnwick";
  return fs::path(base.toStdString()) / "tarnwick";
}

std::optional<Record> read_record(const fs::path& path, const tarnjson::JsonLimits& limits) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return std::nullopt;
  // The type is checked before the file is opened, since opening a FIFO for reading would wait for
  // a writer. What is found here stays in place, so a folder at the path is not renamed.
  if (!fs::is_regular_file(status)) {
    TARN_LOG_WARN("Ignoring unreadable file {}: not a regular file", path.string());
    return std::nullopt;
  }
  std::optional<std::string> text;
  try {
    text = platform::read_file_bytes(path, limits.max_bytes);
  } catch (const platform::PrivateFileError& e) {
    set_aside(path, e.what());
    return std::nullopt;
  }
  // No text and no exception counts as absent, and nothing is moved. An empty file does have a
  // text, "", which the parser below refuses.
  if (!text) return std::nullopt;
  tarnjson::JsonProblem problem;
  auto record = tarnjson::read_ordered_json(*text, limits, &problem);
  if (!record) {
    set_aside(path,
              problem.fault == tarnjson::JsonFault::not_json ? "not valid JSON" : problem.reason);
    return std::nullopt;
  }
  if (!record->is_object()) {
    set_aside(path, "not a JSON object");
    return std::nullopt;
  }
  return record;
}

void write_record(const fs::path& path, const Record& record, const tarnjson::JsonLimits& limits) {
  std::string text;
  // Only a non-empty object gets the layout of one member per line; an empty one is written as {}
  // and a line end.
  if (record.is_object() && !record.empty()) {
    text = "{";
    for (const auto& [key, value] : record.items()) {
      // A size of 1 means that the text is still just the opening brace, so the first member gets
      // no comma. Members a and b give "{", then "a": 1 with a comma, then "b": 2, then "}", each
      // on its own line.
      text += text.size() == 1 ? "\n  " : ",\n  ";
      // The key is wrapped in a Record so that dump quotes and escapes it like any other string.
      text += value_text(Record(key)) + ": " + value_text(value);
    }
    text += "\n}\n";
  } else {
    text = value_text(record) + "\n";
  }
  // The reader's own judgement, so no save is one the next start would throw away.
  tarnjson::JsonProblem problem;
  // The finished text is measured, not the record, because escaping adds bytes: a string of 1,000
  // quote marks takes 2,000 bytes in the file, plus its own quotes.
  if (!tarnjson::read_ordered_json(text, limits, &problem)) {
    TARN_LOG_ERROR(
        "Not saving {}: the record would be refused when read ({}); the last good file "
        "is kept",
        path.string(), problem.reason);
    throw StorageError("the record for " + path.string() + " is too large to be read back (" +
                       problem.reason + ")");
  }
  write_file_atomically(path, text);
}

Storage::Storage(fs::path data_dir) : dir_(std::move(data_dir)) {}

Storage::~Storage() { stop_file_logging(); }

std::string Storage::ensure_dir() {
  try {
    platform::create_private_folder(dir_);
  } catch (const platform::PrivateFileError& e) {
    throw StorageError("cannot create the data folder " + dir_.string() + ": " + e.what());
  }
  return dir_.string();
}

// Must not run between a stage and its commit, since it deletes the staged file that the commit
// would rename.
void Storage::remove_interrupted_saves() const {
  for (const auto& path :
       {params_path(), meta_data_path(), game_state_path(), staged_game_state_path()}) {
    if (const auto n = platform::remove_interrupted_writes(path)) {
      TARN_LOG_INFO("Removed {} temporary files of interrupted saves of {}", n, path);
    }
  }
  // A save that was never completed is no save.
  std::error_code ec;
  // The result is true only when a file was removed, so a start without a staged save logs
  // nothing.
  if (fs::remove(staged_game_state_path(), ec))
    TARN_LOG_INFO("Removed the unfinished save {}", staged_game_state_path());
}

void Storage::setup_file_logging(spdlog::level::level_enum level) {
  // The old sink goes first; otherwise a second call would leave two sinks, and each line would be
  // written twice. If the open below then fails, file logging stays off.
  stop_file_logging();
  try {
    auto sink = open_log_file_sink(log_file_path());
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    sink->set_level(level);
    tarnlog::add_sink(sink, level);
    // Kept only once the logger has the sink, so stop_file_logging removes just what was added.
    file_sink_ = std::move(sink);
  } catch (const StorageError& e) {
    throw StorageError(std::string("cannot open the log file: ") + e.what());
  } catch (const spdlog::spdlog_ex& e) {
    throw StorageError(std::string("cannot open the log file: ") + e.what());
  }
}

void Storage::stop_file_logging() {
  // Makes a repeated stop do nothing, such as the destructor's after an explicit one.
  if (!file_sink_) return;
  file_sink_->flush();
  tarnlog::remove_sink(file_sink_);
  file_sink_.reset();
}

std::string Storage::log_file_path() const { return (dir_ / "tarnwick.log").string(); }
std::string Storage::meta_data_path() const { return (dir_ / "install_meta.json").string(); }
std::string Storage::params_path() const { return (dir_ / "params.json").string(); }
std::string Storage::game_state_path() const { return (dir_ / "game_state.json").string(); }

std::optional<Record> Storage::load_params() const {
  return read_record(params_path(), tarnjson::SETTINGS_FILE);
}
void Storage::save_params(const Record& params) const {
  write_record(params_path(), params, tarnjson::SETTINGS_FILE);
}
std::optional<Record> Storage::load_install_meta() const {
  return read_record(meta_data_path(), tarnjson::INSTALL_RECORD);
}
void Storage::save_install_meta(const Record& meta) const {
  write_record(meta_data_path(), meta, tarnjson::INSTALL_RECORD);
}
std::optional<Record> Storage::load_game_state() const {
  return read_record(game_state_path(), tarnjson::SAVED_GAME);
}
void Storage::save_game_state(const Record& state) const {
  write_record(game_state_path(), state, tarnjson::SAVED_GAME);
}

std::string Storage::staged_game_state_path() const {
  return (dir_ / "game_state.staged.json").string();
}

// Uses the limits that load_game_state applies, because after the commit this same file is read as
// the saved game.
void Storage::stage_game_state(const Record& state) const {
  write_record(staged_game_state_path(), state, tarnjson::SAVED_GAME);
}

void Storage::commit_staged_game_state() const {
  std::error_code ec;
  // Both names are in one folder, so the rename replaces the old save in a single step. With
  // nothing staged it fails, and the current save stays.
  fs::rename(staged_game_state_path(), game_state_path(), ec);
  if (ec) throw StorageError("cannot put the new save in place: " + ec.message());
}

void Storage::discard_staged_game_state() const {
  std::error_code ec;
  // A file that is already gone is not an error here, so a discard with nothing staged succeeds.
  fs::remove(staged_game_state_path(), ec);
  if (ec) throw StorageError("cannot drop the unfinished save: " + ec.message());
}

}  // namespace tarnwick_storage
