/*
 * Collects what the logger emits into a vector that tests can read back. The constructor sets the
 * logger's level and attaches a shared sink, the sink appends a level and text pair for a message,
 * and the destructor detaches it. The readers return copies made under read_mutex, the lock the
 * sink also appends under, so another thread may log while a test reads.
 */
#include <testsupport/log_capture.h>

#include <tarnlog/logger.h>

namespace testsupport {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::pair<spdlog::level::level_enum, std::string>> entries;
  mutable std::mutex read_mutex;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(read_mutex);
    // The payload is a view into the logger's buffer, so the text is copied to outlive the call.
    entries.emplace_back(msg.level, std::string(msg.payload.begin(), msg.payload.end()));
  }
  void flush_() override {}
};

namespace {
const char* level_name(spdlog::level::level_enum l) {
  switch (l) {
    case spdlog::level::debug:
      return "DEBUG";
    case spdlog::level::info:
      return "INFO";
    case spdlog::level::warn:
      return "WARNING";
    case spdlog::level::err:
      return "ERROR";
    case spdlog::level::critical:
      return "CRITICAL";
    default:
      return "TRACE";
  }
}
}  // namespace

LogCapture::LogCapture(spdlog::level::level_enum level) : sink_(std::make_shared<Sink>()) {
  tarnlog::set_level(level);
  tarnlog::add_sink(sink_, level);
}

LogCapture::~LogCapture() { tarnlog::remove_sink(sink_); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(sink_->read_mutex);
  std::vector<std::string> out;
  for (const auto& [lvl, text] : sink_->entries)
    out.push_back(std::string(level_name(lvl)) + " " + text);
  return out;
}

std::vector<std::string> LogCapture::messages() const {
  std::lock_guard lock(sink_->read_mutex);
  std::vector<std::string> out;
  for (const auto& entry : sink_->entries) out.push_back(entry.second);
  return out;
}

bool LogCapture::contains(const std::string& fragment) const {
  // messages() takes and releases the lock itself; holding read_mutex here as well would deadlock,
  // as std::mutex is not recursive.
  for (const auto& m : messages())
    if (m.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(sink_->read_mutex);
  sink_->entries.clear();
}

}  // namespace testsupport
