#include <services/livewire/plain_channel.h>

#include <gtest/gtest.h>

namespace livewire {
namespace {

// A handshake carries the access token (and the presence address the device session): over
// plain ws:// it goes only to this machine.
TEST(PlainChannel, APlainAddressIsUsedOnlyOnThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"wss://play.example.com/ws/presence/?session_id=s", true},
      {"ws://127.0.0.1:8000/ws/presence/", true},
      {"ws://127.8.9.10/ws/", true},
      {"ws://localhost:8000/ws/", true},
      {"ws://[::1]:8000/ws/", true},
      {"ws://play.example.com/ws/gametable/42/", false},
      {"ws://10.0.0.2:8000/ws/", false},
      {"ws://127.0.0.1.example.com/ws/", false},
      {"WS://play.example.com/ws/", false},
      {"http://127.0.0.1/ws/", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plain_channel_refusal(c.url).empty(), c.allowed) << c.url;
}

}  // namespace
}  // namespace livewire
