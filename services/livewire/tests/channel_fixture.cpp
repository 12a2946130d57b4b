/*
 * Sets up a fake server, an account and an API client for each test, and builds managers whose
 * callbacks record into the fixture's vectors. The channel threads run by themselves, but their
 * deliveries wait until the test pumps the GUI clock, which deliver_until does in a loop. Tests
 * therefore act first, then wait through deliver_until or deliver_status before they look at the
 * vectors.
 */
#include <services/livewire/tests/channel_fixture.h>
#include <testsupport/closed_port.h>

#include <algorithm>
#include <thread>

namespace livewire::testing {

using namespace std::chrono_literals;

void ChannelFixture::SetUp() {
  // The server must run before its base URL is used below; a failed start ends SetUp here and the
  // test body is skipped.
  ASSERT_NE(server.start(), 0);
  channels = std::make_unique<testsupport::FakeChannels>(server);
  user_id = server.add_account("ann@example.com", "correct horse", "Ann");
  const auto issued = server.issue_tokens(user_id);
  tokens.set(issued.access, issued.refresh);
  api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), tokens, http, "en");
  // Shorter than LIMIT, so one hanging request times out before deliver_until gives up.
  api->set_timeout(3000ms);
}

ChannelSetup ChannelFixture::setup() const {
  ChannelSetup s;
  s.clock = clock;
  s.unix_seconds = [] { return FIXED_UNIX_SECONDS; };
  s.jitter = [] { return 0.0; };  // the waits as the back-off steps them
  return s;
}

PresenceOptions ChannelFixture::presence_options() {
  PresenceOptions o;
  // The callbacks capture the fixture, so a manager must not deliver after the fixture is gone.
  // They run inside run_due on the test's own thread, so the vectors need no lock.
  o.on_status = [this](const std::string& s) { statuses.push_back(s); };
  o.on_event = [this](const PresenceEvent& e) { presence_events.push_back(e); };
  o.on_kicked = [this](const std::string& reason, int code) { kicks.emplace_back(reason, code); };
  return o;
}

TableOptions ChannelFixture::table_options() {
  TableOptions o;
  o.on_status = [this](const std::string& s) { statuses.push_back(s); };
  o.on_event = [this](const GameTableEvent& e) { table_events.push_back(e); };
  return o;
}

std::unique_ptr<PresenceWebSocketManager> ChannelFixture::presence(PresenceOptions options) {
  return std::make_unique<PresenceWebSocketManager>(*api, "install-1", std::move(options), setup());
}

std::unique_ptr<GameTableWebSocketManager> ChannelFixture::table(TableOptions options,
                                                                 const std::string& table_id) {
  return std::make_unique<GameTableWebSocketManager>(*api, table_id, std::move(options), setup());
}

bool ChannelFixture::deliver_until(const std::function<bool()>& done) {
  // Real time, not a virtual clock, because the channel threads do real socket work.
  const auto deadline = std::chrono::steady_clock::now() + LIMIT;
  for (;;) {
    // Deliveries run before the check, and the check before the deadline, so a result that arrives
    // in the last round still counts.
    gui.run_due();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
}

bool ChannelFixture::deliver_status(const std::string& status, std::size_t count) {
  // The status must be the latest one as well as frequent enough: with a count of 2, "a, b, a"
  // passes for "a" and "a, a, b" does not.
  return deliver_until(
      [&] { return !statuses.empty() && statuses.back() == status && count_of(status) >= count; });
}

std::size_t ChannelFixture::count_of(const std::string& status) const {
  return static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), status));
}

std::string unreachable_api_base() {
  return "http://127.0.0.1:" + std::to_string(testsupport::closed_local_port()) + "/api";
}

}  // namespace livewire::testing
