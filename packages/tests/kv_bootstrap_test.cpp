/*
 * Checks that Qt's own messages arrive in the program's logger, filtered by the configured level
 * and prefixed with "Qt" and any named category.
 */
#include <packages/kv_bootstrap/kv_bootstrap.h>
#include <testsupport/log_capture.h>

#include <QLoggingCategory>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(demo_category, "tarnwick.demo")

TEST(KvBootstrap, QtMessagesReachTheLoggerFromTheConfiguredLevel) {
  kv_bootstrap::configure(kv_bootstrap::toolkit_logging_for(false));
  kv_bootstrap::apply();
  {
    testsupport::LogCapture cap;
    qDebug("quiet debug");
    qWarning("loud warning");
    EXPECT_EQ(cap.lines(), std::vector<std::string>{"WARNING Qt: loud warning"});
  }
  // The new level takes effect without a second apply.
  kv_bootstrap::configure(kv_bootstrap::toolkit_logging_for(true));
  {
    testsupport::LogCapture cap;
    qDebug("now shown");
    qCWarning(demo_category, "from a category");
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"DEBUG Qt: now shown",
                                                     "WARNING Qt tarnwick.demo: from a category"}));
  }
  // Ends the redirection, which would otherwise outlast this test in the same process.
  kv_bootstrap::restore();
}

}  // namespace
