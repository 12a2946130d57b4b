#include <tarnlog/logger.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace tarnlog {

namespace {
std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

spdlog::logger& logger() {
  static const std::shared_ptr<spdlog::logger> instance = [] {
    auto existing = spdlog::get(LOGGER_NAME);
    if (existing) return existing;
    auto created = std::make_shared<spdlog::logger>(LOGGER_NAME);
    created->set_level(spdlog::level::off);
    created->flush_on(spdlog::level::warn);
    spdlog::register_logger(created);
    return created;
  }();
  return *instance;
}

void add_sink(std::shared_ptr<spdlog::sinks::sink> sink, spdlog::level::level_enum level) {
  std::lock_guard lock(sink_mutex());
  auto& l = logger();
  l.sinks().push_back(std::move(sink));
  if (level < l.level()) l.set_level(level);
}

void remove_sink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  std::lock_guard lock(sink_mutex());
  auto& sinks = logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
  if (sinks.empty()) logger().set_level(spdlog::level::off);
}

void set_level(spdlog::level::level_enum level) { logger().set_level(level); }

std::optional<spdlog::level::level_enum> parse_level(std::string_view text) {
  if (text == "none" || text == "off") return spdlog::level::off;
  if (text == "debug") return spdlog::level::debug;
  if (text == "info") return spdlog::level::info;
  if (text == "warning" || text == "warn") return spdlog::level::warn;
  if (text == "error") return spdlog::level::err;
  return std::nullopt;
}

}  // namespace tarnlog
