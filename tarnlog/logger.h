// The one logger of the program, named "tarnwick", shared by every library.
// It is silent until the application (or a test) gives it a sink, and the TARN_LOG_* macros
// evaluate their arguments only when the level is on, so hot loops pay nothing for a debug line.
// Every line reaches the sinks with the held secrets masked (secrets.h), and every value put into
// a line has its control characters escaped (log_text.h): neither a token nor a forged line can
// come in through a logged text. The program's own format texts are kept as written.
#pragma once

#include <tarnlog/log_text.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarnlog {

inline constexpr const char* LOGGER_NAME = "tarnwick";

namespace detail {
// Creates (or adopts) the logger; logger() calls it once.
spdlog::logger& create_logger();
}  // namespace detail

// The process-wide logger; created on first use with no sinks and its level off. Inline, so a
// log line whose level is off costs a level test and no call.
inline spdlog::logger& logger() {
  static spdlog::logger& instance = detail::create_logger();
  return instance;
}

// Adds a sink and lowers the logger's level to `level` if it was higher. Both are safe while
// other threads log: a line already on its way may still reach a sink just removed.
void add_sink(std::shared_ptr<spdlog::sinks::sink> sink,
              spdlog::level::level_enum level = spdlog::level::debug);
void remove_sink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void set_level(spdlog::level::level_enum level);

// Parses "none", "off", "debug", "info", "warning", "error"; unknown text gives std::nullopt.
std::optional<spdlog::level::level_enum> parse_level(std::string_view text);

namespace detail {

// A value of a log line, written as fmt writes it with its control characters escaped.
template <class T>
struct Escaped {
  const T* value;
};

template <class T>
auto log_value(const T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return value;  // a number holds no control character
  } else {
    return Escaped<T>{&value};
  }
}

// The format text of one line and its arguments, already type-erased.
struct LineArgs {
  fmt::string_view format;
  fmt::format_args args;
};

// Formats and logs one line. It is compiled once, in the library: a log statement compiles only
// the erasure of its arguments, not spdlog's formatting of its argument types.
void log_args(spdlog::logger& l, spdlog::level::level_enum lvl, const LineArgs& line);

template <class... Args>
void log_line(spdlog::logger& l, spdlog::level::level_enum lvl, fmt::format_string<Args...> format,
              Args&&... args) {
  const fmt::string_view text = format;
  if constexpr (sizeof...(Args) == 0) {
    l.log(lvl, spdlog::string_view_t(text.data(), text.size()));
  } else {
    auto values = std::make_tuple(log_value(args)...);
    std::apply(
        [&](auto&... v) {
          log_args(l, lvl, LineArgs{text, fmt::make_format_args(v...)});
        },
        values);
  }
}

}  // namespace detail

}  // namespace tarnlog

template <class T>
struct fmt::formatter<tarnlog::detail::Escaped<T>> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const tarnlog::detail::Escaped<T>& e, FormatContext& ctx) const {
    std::string text = fmt::format("{}", *e.value);
    tarnlog::escape_control_characters(text);
    return fmt::formatter<std::string_view>::format(text, ctx);
  }
};

#define TARN_LOG_AT(lvl, ...)                                                                    \
  do {                                                                                           \
    auto& tarn_log_l_ = ::tarnlog::logger();                                                     \
    if (tarn_log_l_.should_log(lvl)) ::tarnlog::detail::log_line(tarn_log_l_, lvl, __VA_ARGS__); \
  } while (false)

#define TARN_LOG_DEBUG(...) TARN_LOG_AT(::spdlog::level::debug, __VA_ARGS__)
#define TARN_LOG_INFO(...) TARN_LOG_AT(::spdlog::level::info, __VA_ARGS__)
#define TARN_LOG_WARN(...) TARN_LOG_AT(::spdlog::level::warn, __VA_ARGS__)
#define TARN_LOG_ERROR(...) TARN_LOG_AT(::spdlog::level::err, __VA_ARGS__)
