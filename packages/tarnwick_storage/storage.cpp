#include <packages/tarnwick_storage/storage.h>

#include <tarnlog/logger.h>

#include <QStandardPaths>
#include <QString>

#include <spdlog/sinks/basic_file_sink.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tarnwick_storage {

namespace {

void set_aside(const fs::path& path, const std::string& why) {
  TARN_LOG_WARN("Ignoring unreadable file {}: {}", path.string(), why);
  std::error_code ec;
  fs::rename(path, fs::path(path.string() + ".corrupt"), ec);
  if (ec) TARN_LOG_WARN("Could not set {} aside: {}", path.string(), ec.message());
}

}  // namespace

fs::path default_data_dir() {
  if (const char* env = std::getenv("TARNWICK_DATA_DIR"); env && *env) return fs::path(env);
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return fs::current_path() / ".tarnwick";
  return fs::path(base.toStdString()) / "tarnwick";
}

std::optional<Record> read_record(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  if (!fs::is_regular_file(path, ec)) {
    TARN_LOG_WARN("Ignoring unreadable file {}: not a regular file", path.string());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    set_aside(path, "cannot be read");
    return std::nullopt;
  }
  auto record = Record::parse(text.str(), nullptr, false);
  if (record.is_discarded()) {
    set_aside(path, "not valid JSON");
    return std::nullopt;
  }
  if (!record.is_object()) {
    set_aside(path, "not a JSON object");
    return std::nullopt;
  }
  return record;
}

void write_record(const fs::path& path, const Record& record) {
  write_file_atomically(path, record.dump(2, ' ', false, Record::error_handler_t::replace) + "\n");
}

Storage::Storage(fs::path data_dir) : dir_(std::move(data_dir)) {}

Storage::~Storage() { stop_file_logging(); }

std::string Storage::ensure_dir() {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec || !fs::is_directory(dir_, ec))
    throw StorageError("cannot create the data folder " + dir_.string());
  return dir_.string();
}

void Storage::setup_file_logging(spdlog::level::level_enum level) {
  stop_file_logging();
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_file_path(), false);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    sink->set_level(level);
    tarnlog::add_sink(sink, level);
    file_sink_ = std::move(sink);
  } catch (const spdlog::spdlog_ex& e) {
    throw StorageError(std::string("cannot open the log file: ") + e.what());
  }
}

void Storage::stop_file_logging() {
  if (!file_sink_) return;
  file_sink_->flush();
  tarnlog::remove_sink(file_sink_);
  file_sink_.reset();
}

std::string Storage::log_file_path() const { return (dir_ / "tarnwick.log").string(); }
std::string Storage::meta_data_path() const { return (dir_ / "install_meta.json").string(); }
std::string Storage::params_path() const { return (dir_ / "params.json").string(); }
std::string Storage::game_state_path() const { return (dir_ / "game_state.json").string(); }

std::optional<Record> Storage::load_params() const { return read_record(params_path()); }
void Storage::save_params(const Record& params) const { write_record(params_path(), params); }
std::optional<Record> Storage::load_install_meta() const { return read_record(meta_data_path()); }
void Storage::save_install_meta(const Record& meta) const { write_record(meta_data_path(), meta); }
std::optional<Record> Storage::load_game_state() const { return read_record(game_state_path()); }
void Storage::save_game_state(const Record& state) const { write_record(game_state_path(), state); }

}  // namespace tarnwick_storage
