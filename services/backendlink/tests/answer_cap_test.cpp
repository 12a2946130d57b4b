// A hostile server's huge answer: the API client stops reading at the answer's limit while the
// body streams in, so the process never holds more than a few MiB of it.
#include <services/backendlink/tests/api_fixture.h>
#include <tarnjson/json_limits.h>
#include <testsupport/endless/endless_answer_server.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace backendlink::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t HOSTILE_BYTES = 400 * tarnjson::MIB;

// The process's peak resident memory since the last reset, in bytes.
std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(ApiFixture, AHugeAnswerIsCutAtItsLimitWhileItStreams) {
  testsupport::EndlessAnswerServer hostile({HOSTILE_BYTES, false, "[", 0});
  Backendlink client(hostile.url("/api"), tokens, http, "en");
  client.set_timeout(60s);
  reset_peak_resident();
  const std::size_t before = peak_resident_bytes();
  log.clear();
  EXPECT_FALSE(client.get_game_params());
  // Generous: the answer's limit is 2 MiB, the answer 400 MiB.
  EXPECT_LT(peak_resident_bytes(), before + 64 * tarnjson::MIB);
  EXPECT_LT(hostile.sent(), HOSTILE_BYTES);
  EXPECT_TRUE(log.contains("Refused the answer to GET /gameparams/: larger than " +
                           std::to_string(tarnjson::SERVER_ANSWER.max_bytes) + " bytes"));
}

}  // namespace
}  // namespace backendlink::testing
