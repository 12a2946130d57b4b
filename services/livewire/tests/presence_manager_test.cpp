#include <services/livewire/tests/channel_fixture.h>

namespace livewire::testing {
namespace {

using namespace std::chrono_literals;

class PresenceTest : public ChannelFixture {};

TEST_F(PresenceTest, ConnectsWithTheSessionDeviceLanguageAndBearerToken) {
  auto ws = presence();
  ws->set_session_id("s-7");
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  EXPECT_TRUE(ws->is_connected());

  const auto hs = channels->handshakes(FakeChannel::presence);
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].request.target, "/ws/presence/?session_id=s-7&device_id=install-1&lang=en&ts=" +
                                      std::to_string(FIXED_UNIX_SECONDS));
  EXPECT_EQ(hs[0].request.header("Authorization"), "Bearer " + tokens.access_token());
  EXPECT_EQ(hs[0].request.header("Accept-Language"), "en");
  EXPECT_EQ(statuses, (std::vector<std::string>{"connecting", "connected"}));
  // A held session is used as it is.
  EXPECT_TRUE(server.requests_to("/api/session/activate/").empty());
}

}  // namespace
}  // namespace livewire::testing
