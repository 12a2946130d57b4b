/*
 * Runs the game table's WebSocket manager against a fake channel server and checks the frames,
 * handshakes, statuses and close codes that result. Time is virtual, so heartbeats and reconnects
 * happen only when a test fires them. Statuses and table events reach the test through the deliver
 * calls, whereas frames are observed on the server's side. Most tests therefore first wait for a
 * frame, a close or a started timer and only then compare the whole record. The last test swaps
 * the fake server for real TLS servers to check certificate handling.
 */
#include <services/http/tests/tls_test_server.h>
#include <services/livewire/tests/channel_fixture.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <nlohmann/json.hpp>

namespace livewire::testing {
namespace {

using rulewright::Card;

class TableTest : public ChannelFixture {
 protected:
  // Brings a manager to the open state with an empty record, so a test that then waits for five
  // frames counts only its own. A failed assertion in here ends this helper, not the calling test.
  void connect(GameTableWebSocketManager& ws) {
    ws.start();
    ASSERT_TRUE(deliver_status("connected"));
    // The state request follows every opening.
    ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 1, LIMIT));
    // Must come after the wait above: a state request arriving after the clearing would be counted
    // among the test's own frames.
    channels->clear_record();
  }
};

TEST_F(TableTest, ConnectsToItsTableAndAsksForTheState) {
  auto ws = table();
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 1, LIMIT));
  const auto hs = channels->handshakes(FakeChannel::table);
  ASSERT_EQ(hs.size(), 1u);
  // The table id appears twice, in the path and in the query, and ts is the fixture's fixed time.
  EXPECT_EQ(hs[0].request.target,
            "/ws/gametable/42/?table_id=42&lang=en&ts=" + std::to_string(FIXED_UNIX_SECONDS));
  EXPECT_EQ(hs[0].request.header("Authorization"), "Bearer " + tokens.access_token());
  EXPECT_EQ(channels->texts(FakeChannel::table),
            (std::vector<std::string>{R"({"type":"get_table_state"})"}));
  EXPECT_TRUE(server.requests_to("/api/session/activate/").empty());
}

TEST_F(TableTest, AnUpgradeWithoutTokenIsRefusedAndTheNextAttemptReadsTheTokenAgain) {
  const std::string access = tokens.access_token();
  // Only the access token is emptied; the refresh token stays as it was.
  tokens.set("", tokens.refresh_token());
  auto ws = table();
  ws->start();
  ASSERT_TRUE(deliver_status("auth_failed"));
  EXPECT_EQ(channels->handshakes(FakeChannel::table).at(0).status, 401);
  EXPECT_EQ(channels->handshakes(FakeChannel::table).at(0).request.header("Authorization"), "");
  // Restored before the back-off fires, because the second attempt has to pick it up by itself;
  // the manager is not told of the change.
  tokens.set(access, tokens.refresh_token());
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("connected"));
  EXPECT_EQ(channels->handshakes(FakeChannel::table).at(1).request.header("Authorization"),
            "Bearer " + access);
}

TEST_F(TableTest, FramesQueuedWhileDownGoOutBeforeTheStateRequest) {
  // Only the first attempt is refused, so both commands below are issued with no connection open
  // and have to survive until the retry.
  channels->script_once(FakeChannel::table, ChannelScript::refuse(503));
  auto ws = table();
  ws->start();
  ASSERT_TRUE(deliver_status("error"));
  ws->start_game();
  ws->call_card("♠", 2);
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  // Three frames are the two queued commands plus the state request that follows every opening.
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 3, LIMIT));
  EXPECT_EQ(channels->texts(FakeChannel::table),
            (std::vector<std::string>{R"({"type":"start_game"})",
                                      R"({"type":"call_card","suit":"\u2660","seat_no":2})",
                                      R"({"type":"get_table_state"})"}));
}

TEST_F(TableTest, CommandsReachTheServerInTheirExactText) {
  auto ws = table();
  connect(*ws);
  ws->anti_call("BJ");
  // Two equal cards are a legal play from several decks, and both must stay in the frame.
  ws->play_cards({Card("A", "♣"), Card("A", "♣")});
  ws->put_down_bottom(false, {Card("2", "♥")}, Json{{"♠", 0}, {"RJ", 1}});
  ws->get_table_state();
  ws->stop_game();
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 5, LIMIT));
  EXPECT_EQ(
      channels->texts(FakeChannel::table),
      (std::vector<std::string>{
          R"({"type":"anti_call","anti_called_trump":"BJ"})",
          R"({"type":"play_cards","cards_played":[["A","\u2663"],["A","\u2663"]]})",
          R"({"type":"put_down_bottom","is_baguo":false,"bottom_cards":[["2","\u2665"]],"calling_card_counts":{"\u2660":0,"RJ":1}})",
          R"({"type":"get_table_state"})", R"({"type":"stop_game"})"}));
}

TEST_F(TableTest, PongsAreConsumedAndOtherFramesDelivered) {
  auto ws = table();
  connect(*ws);
  // The pong goes first on the same connection. Once the later notify has arrived, the pong has
  // been handled too, so a single event proves it was swallowed.
  channels->send_text(FakeChannel::table, R"({"type":"pong"})");
  channels->send_text(FakeChannel::table, R"({"type":"notify","event":"table_state"})");
  ASSERT_TRUE(deliver_until([&] { return !table_events.empty(); }));
  ASSERT_EQ(table_events.size(), 1u);
  EXPECT_EQ(table_events[0].type, "notify");
}

TEST_F(TableTest, APongBeforeEachPingKeepsTheConnection) {
  TableOptions options = table_options();
  options.ping_interval = 70;
  auto ws = table(std::move(options));
  connect(*ws);
  // Five pings move time to 350 s after the opening, far past the 154 s of silence that ends a
  // connection in the next test. Only the pongs read in between can keep this one open.
  for (std::size_t n = 1; n <= 5; ++n) {
    ASSERT_TRUE(clock->fire_next(TimerUse::heartbeat));
    ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, n, LIMIT));
    // Waits for the answer to be read: the next heartbeat is armed after it.
    channels->send_text(FakeChannel::table, R"({"type":"x"})");
    ASSERT_TRUE(deliver_until([&] { return table_events.size() == n; }));
  }
  EXPECT_TRUE(ws->is_connected());
  EXPECT_EQ(channels->open_connections(FakeChannel::table), 1u);
}

TEST_F(TableTest, WithoutPongsTheConnectionIsClosedAfterTheThirdPing) {
  channels->set_answer_pings(FakeChannel::table, false);
  TableOptions options = table_options();
  options.ping_interval = 70;
  auto ws = table(std::move(options));
  connect(*ws);
  // 70 and 140 seconds are within 2.2 intervals (154 s) of the opening; 210 is not.
  for (std::size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(clock->fire_next(TimerUse::heartbeat));
    ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, n, LIMIT));
    if (n < 3) {
      // The opening arms heartbeat 1, and pings 1 and 2 each arm another, giving 2 and then 3
      // started. Ping 3 ends in the close, so nothing is awaited after it.
      ASSERT_TRUE(clock->wait_for_started(TimerUse::heartbeat, n + 1));
    }
  }
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::table, 1, LIMIT));
  EXPECT_EQ(channels->close_codes(FakeChannel::table), (std::vector<int>{1000}));
  // A normal end: no status of its own, and the back-off from its start.
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  EXPECT_EQ(clock->started(TimerUse::back_off), (std::vector<double>{1.0}));
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("connected", 2));
  // No error status stands between the two connections.
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"connecting", "connected", "connecting", "connected"}));
}

// A GUI thread busy for long: past the bound of events waiting for it the connection goes, with
// one log line, and the next connection asks for the whole table state again.
TEST_F(TableTest, EventsPilingUpBehindABusyGuiThreadDropTheConnection) {
  testsupport::LogCapture log;
  ChannelSetup bounded = setup();
  bounded.max_pending_events = 5;
  GameTableWebSocketManager ws(*api, "42", table_options(), bounded);
  ws.start();
  // Waits on the server's side only. Delivering statuses here would also drain events, and they
  // could not pile up.
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 1, LIMIT));
  // With a bound of 5, the first five of these twenty events are kept and the connection is
  // dropped on the overflow.
  channels->send_texts(FakeChannel::table, 20, [](std::size_t i) {
    return R"({"type":"card.played","n":)" + std::to_string(i) + "}";
  });
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 2, LIMIT));
  EXPECT_EQ(
      channels->texts(FakeChannel::table),
      (std::vector<std::string>{R"({"type":"get_table_state"})", R"({"type":"get_table_state"})"}));
  // Only now are the waiting events handed over, along with both connected statuses.
  ASSERT_TRUE(deliver_status("connected", 2));
  EXPECT_EQ(table_events.size(), 5u);
  std::size_t dropped = 0;
  for (const auto& line : log.lines())
    dropped += line.find("events are waiting for the GUI thread") != std::string::npos;
  EXPECT_EQ(dropped, 1u);
}

TEST_F(TableTest, StopSendsStopGameAheadOfTheClose) {
  auto ws = table();
  connect(*ws);
  ws->stop();
  ASSERT_TRUE(ended(*ws));
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::table, 1, LIMIT));
  EXPECT_EQ(channels->texts(FakeChannel::table),
            (std::vector<std::string>{R"({"type":"stop_game"})"}));
  EXPECT_EQ(channels->close_codes(FakeChannel::table), (std::vector<int>{1000}));
}

TEST_F(TableTest, CommandsAfterAForbiddenTableAreDropped) {
  // Close code 4403 ends the manager for good: it reaches its end although no back-off timer is
  // fired.
  channels->script_once(FakeChannel::table, ChannelScript::closing(4403));
  auto ws = table();
  ws->start();
  ASSERT_TRUE(ended(*ws));
  ws->stop();  // returns normally
  ws->play_cards({});
  EXPECT_FALSE(ws->is_connected());
}

// The id becomes part of the URL, so an empty one, separators, spaces and non-ASCII text are
// refused when the manager is built, before any start. Letters, digits, minus and underscore pass.
TEST_F(TableTest, ATableIdMustBeAPlainToken) {
  for (const char* bad : {"", "../7", "7/8", "7?x=1", "a b", "7#", "表"})
    EXPECT_THROW(table(table_options(), bad), std::invalid_argument) << bad;
  for (const char* good : {"7", "-3", "t_1-A"}) EXPECT_NO_THROW(table(table_options(), good));
}

// Secure channels trust the CA bundle, only it, and check the host name.
TEST_F(TableTest, TlsTrustsOnlyTheBundleAndChecksTheHost) {
  services::http::testing::TlsTestServer tls;  // answers every request with 200
  services::http::testing::TlsTestServer stranger;
  const testsupport::TempDir dir;
  const std::string bundle = dir.write("channel-ca.pem", tls.certificate_pem()).string();
  const std::string other = dir.write("other-ca.pem", stranger.certificate_pem()).string();
  const std::string https = tls.url("/api");  // https://127.0.0.1:<port>/api

  // Every attempt ends in the error status, even the trusted one, so the status cannot tell them
  // apart. The count of completed TLS handshakes does: it rises to 1 on the first attempt and must
  // stay there.
  const auto attempt = [&](const std::string& base, const std::string& ca) {
    backendlink::Backendlink client(base, tokens, http, "en");
    ChannelSetup s = setup();
    s.ca_bundle_path = ca;
    // Otherwise the error left by the previous attempt would satisfy the wait below at once.
    statuses.clear();
    GameTableWebSocketManager ws(client, "42", table_options(), s);
    ws.start();
    EXPECT_TRUE(deliver_status("error"));
  };
  attempt(https, bundle);  // trusted: the upgrade gets its answer (200, no upgrade)
  EXPECT_EQ(tls.handshakes_completed(), 1);
  attempt(https, other);
  EXPECT_EQ(tls.handshakes_completed(), 1);
  std::string localhost = https;
  localhost.replace(localhost.find("127.0.0.1"), 9, "localhost");
  attempt(localhost, bundle);  // the certificate names 127.0.0.1 only
  EXPECT_EQ(tls.handshakes_completed(), 1);
  // A bundle that cannot be read must fail the connection, not fall back to other certificates.
  attempt(https, (dir / "missing.pem").string());
  EXPECT_EQ(tls.handshakes_completed(), 1);
}

}  // namespace
}  // namespace livewire::testing
