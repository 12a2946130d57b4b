// The one logger of the program, named "tarnwick", shared by every library.
// It is silent until the application (or a test) gives it a sink, and the TARN_LOG_* macros
// evaluate their arguments only when the level is on, so hot loops pay nothing for a debug line.
#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <optional>
#include <string_view>

namespace tarnlog {

inline constexpr const char* LOGGER_NAME = "tarnwick";

// The process-wide logger; created on first use with no sinks and its level off.
spdlog::logger& logger();

// Adds a sink and lowers the logger's level to `level` if it was higher.
void add_sink(std::shared_ptr<spdlog::sinks::sink> sink,
              spdlog::level::level_enum level = spdlog::level::debug);
void remove_sink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void set_level(spdlog::level::level_enum level);

// Parses "none", "off", "debug", "info", "warning", "error"; unknown text gives std::nullopt.
std::optional<spdlog::level::level_enum> parse_level(std::string_view text);

}  // namespace tarnlog

#define TARN_LOG_AT(lvl, ...)                                           \
  do {                                                                  \
    auto& tarn_log_l_ = ::tarnlog::logger();                            \
    if (tarn_log_l_.should_log(lvl)) tarn_log_l_.log(lvl, __VA_ARGS__); \
  } while (false)

#define TARN_LOG_DEBUG(...) TARN_LOG_AT(::spdlog::level::debug, __VA_ARGS__)
#define TARN_LOG_INFO(...) TARN_LOG_AT(::spdlog::level::info, __VA_ARGS__)
#define TARN_LOG_WARN(...) TARN_LOG_AT(::spdlog::level::warn, __VA_ARGS__)
#define TARN_LOG_ERROR(...) TARN_LOG_AT(::spdlog::level::err, __VA_ARGS__)
