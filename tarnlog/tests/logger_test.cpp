/*
 * Checks which lines the log macros let through, how values are written into them, and how level
 * names are parsed. The first two tests share one counter, set to 0 at the start of each, which
 * would grow if a macro that writes nothing still evaluated its arguments.
 */
#include <tarnlog/logger.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace {
int evaluations = 0;
int counted() { return ++evaluations; }
}  // namespace

TEST(Logger, SilentWithoutSinkAndArgumentsNotEvaluated) {
  evaluations = 0;
  TARN_LOG_DEBUG("value {}", counted());
  EXPECT_EQ(evaluations, 0);
}

TEST(Logger, CaptureSeesLinesAtItsLevel) {
  testsupport::LogCapture capture(spdlog::level::info);
  evaluations = 0;
  TARN_LOG_DEBUG("hidden {}", counted());
  TARN_LOG_INFO("shown {}", 3);
  TARN_LOG_WARN("careful");
  EXPECT_EQ(evaluations, 0);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"INFO shown 3", "WARNING careful"}));
  EXPECT_EQ(tarnlog::logger().name(), "tarnwick");
}

TEST(Logger, ValuesAreFormattedWithTheirSpecsAndTheirControlCharactersEscaped) {
  testsupport::LogCapture capture(spdlog::level::info);
  const std::string forged = "ok\nERROR forged";
  TARN_LOG_INFO("{} [{:>4}] [{:<5}] {:.2f} {} {}", forged, 7, std::string_view("ab"), 2.5, true,
                'c');
  // Without arguments the text skips formatting, which would have turned {{}} into {}.
  TARN_LOG_INFO("no arguments, braces {{}} kept as written");
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"INFO ok\\nERROR forged [   7] [ab   ] 2.50 true c",
                                      "INFO no arguments, braces {{}} kept as written"}));
}

TEST(Logger, ParseLevel) {
  EXPECT_EQ(tarnlog::parse_level("none"), spdlog::level::off);
  EXPECT_EQ(tarnlog::parse_level("debug"), spdlog::level::debug);
  EXPECT_EQ(tarnlog::parse_level("info"), spdlog::level::info);
  // An unknown name gives an empty result, not a default level, so the caller can tell it from
  // "none".
  EXPECT_FALSE(tarnlog::parse_level("loud").has_value());
}
