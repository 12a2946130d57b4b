/*
 * Checks the rules that turn the end of a connection into a status and a next step, with plain
 * values and no socket or clock. They cover reading the HTTP status from an error text, stepping
 * and shortening the waits, and the outcome for each channel.
 */
#include <services/livewire/channel_ending.h>

#include <gtest/gtest.h>

namespace livewire {
namespace {

using After = EndingOutcome::After;

TEST(ChannelEnding, HandshakeStatusIsReadFromTheClientsText) {
  EXPECT_EQ(
      handshake_status_from_error(
          "QWebSocketPrivate::processHandshake: Unhandled http status code: 403 (Forbidden)."),
      403);
  EXPECT_EQ(handshake_status_from_error("Unhandled http status code: 401 (Unauthorized)."), 401);
  EXPECT_EQ(handshake_status_from_error("Connection refused"), std::nullopt);
  // The code must be exactly three digits: 4031 is not cut down to 403.
  EXPECT_EQ(handshake_status_from_error("http status code: 4031"), std::nullopt);
  EXPECT_EQ(handshake_status_from_error("http status code: 40"), std::nullopt);
}

TEST(ChannelEnding, BackOffDoublesUpToItsLimit) {
  std::vector<double> waits;
  double delay = 1.0;
  for (int i = 0; i < 8; ++i) {
    // Recorded before stepping, so the first wait is the base delay; later 16 would double to 32
    // and is held at 30.
    waits.push_back(delay);
    delay = next_backoff(delay, 30.0);
  }
  EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 30}));
}

TEST(ChannelEnding, EachWaitIsUpToAQuarterShorterThanItsStep) {
  // The values fit step × (1 − r/4): 8 with r = 0.5 gives 7, and r = 2 counts as 1, so 30 gives
  // 22.5.
  EXPECT_EQ(jittered_wait(8.0, 0.0), 8.0);
  EXPECT_EQ(jittered_wait(8.0, 0.5), 7.0);
  EXPECT_GT(jittered_wait(8.0, 0.999), 6.0);
  EXPECT_EQ(jittered_wait(30.0, 2.0), 22.5);  // never past the range
}

TEST(ChannelEnding, FailuresAndUnknownStatusesRetry) {
  const ConnectionEnd failed = ConnectionEnd::failed_with("refused");
  EXPECT_EQ(presence_outcome(failed).status, "error: exception in connection");
  EXPECT_EQ(table_outcome(failed).status, "error");
  EXPECT_EQ(table_outcome(ConnectionEnd::refused_with(std::nullopt, "?")).status, "error");
  EXPECT_EQ(table_outcome(ConnectionEnd::refused_with(std::nullopt, "?")).after, After::back_off);
  // A normal end reports no status and starts the back-off afresh.
  EXPECT_EQ(presence_outcome(ConnectionEnd::normal_end()).after, After::back_off_from_start);
  EXPECT_EQ(presence_outcome(ConnectionEnd::normal_end()).status, "");
}

}  // namespace
}  // namespace livewire
