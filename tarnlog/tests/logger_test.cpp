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

TEST(Logger, ParseLevel) {
  EXPECT_EQ(tarnlog::parse_level("none"), spdlog::level::off);
  EXPECT_EQ(tarnlog::parse_level("debug"), spdlog::level::debug);
  EXPECT_EQ(tarnlog::parse_level("info"), spdlog::level::info);
  EXPECT_FALSE(tarnlog::parse_level("loud").has_value());
}
