/*
 * Runs the presence channel against a fake server, with its timers on a virtual clock and its
 * callbacks queued until the test delivers them. The channel works on its own thread, so a test
 * first waits for something the server, the clock or a status shows, and only then checks or takes
 * the next step. Firing a timer stands in for waiting, which lets the tests place a stop, a drop
 * or a new start at a chosen point of a connection, a back-off wait or a handshake.
 */
#include <services/livewire/tests/channel_fixture.h>
#include <testsupport/log_capture.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace livewire::testing {
namespace {

using namespace std::chrono_literals;
using testsupport::ScriptedReply;

class PresenceTest : public ChannelFixture {
 protected:
  // Starts `ws` with a held session and waits until it is connected.
  void connect(PresenceWebSocketManager& ws) {
    ws.set_session_id("s-1");
    ws.start();
    ASSERT_TRUE(deliver_status("connected"));
    // The status shows the client's side of the opening and this wait the server's. Tests send
    // from the server right after connect, so the server must count the connection as open by
    // then.
    ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, LIMIT));
  }
};

TEST_F(PresenceTest, ConnectsWithTheSessionDeviceLanguageAndBearerToken) {
  auto ws = presence();
  ws->set_session_id("s-7");
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  EXPECT_TRUE(ws->is_connected());

  const auto hs = channels->handshakes(FakeChannel::presence);
  ASSERT_EQ(hs.size(), 1u);
  // The fixture's clock gives a fixed time for ts, so the whole target can be compared as one
  // text.
  EXPECT_EQ(hs[0].request.target, "/ws/presence/?session_id=s-7&device_id=install-1&lang=en&ts=" +
                                      std::to_string(FIXED_UNIX_SECONDS));
  EXPECT_EQ(hs[0].request.header("Authorization"), "Bearer " + tokens.access_token());
  EXPECT_EQ(hs[0].request.header("Accept-Language"), "en");
  EXPECT_EQ(statuses, (std::vector<std::string>{"connecting", "connected"}));
  // A held session is used as it is.
  EXPECT_TRUE(server.requests_to("/api/session/activate/").empty());
}

TEST_F(PresenceTest, ActivatesASessionWhenItHoldsNone) {
  auto ws = presence();
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  // With no session set, the thread asks for one before it opens the channel, and asks once. The
  // id must then be the same in the manager, in the API client and in the handshake's query.
  ASSERT_EQ(server.requests_to("/api/session/activate/").size(), 1u);
  const auto id = ws->session_id();
  ASSERT_TRUE(id && !id->empty());
  EXPECT_EQ(api->session_id(), id);
  EXPECT_EQ(api->device_id(), "install-1");
  EXPECT_EQ(channels->handshakes(FakeChannel::presence)[0].query.at("session_id"), *id);
}

TEST_F(PresenceTest, NoSessionRetriesWithoutConnecting) {
  // The answer has status 200, but ok false refuses the session, so both passes end before a
  // handshake. The waits of 1 and 2 seconds show that a missing session counts towards the
  // back-off as a failed connection does.
  server.script("POST", "/api/session/activate/", ScriptedReply::json(200, {{"ok", false}}));
  auto ws = presence();
  ws->start();
  ASSERT_TRUE(deliver_status("error: no session"));
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("error: no session", 2));
  EXPECT_EQ(statuses, (std::vector<std::string>{"connecting", "error: no session", "connecting",
                                                "error: no session"}));
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
  EXPECT_EQ(clock->started(TimerUse::back_off), (std::vector<double>{1.0, 2.0}));
}

TEST_F(PresenceTest, BackOffGrowsToItsLimitAndStartsAgainAfterAHealthyConnection) {
  // Six refusals, one connection the server ends normally at once, one it ends normally after a
  // while, then refusals again.
  for (int i = 0; i < 6; ++i)
    channels->script_once(FakeChannel::presence, ChannelScript::refuse(503));
  // Scripts given once are used up in order, after the six refusals; the standing refusal then
  // answers from the ninth connection on.
  channels->script_once(FakeChannel::presence, ChannelScript::closing(1000));
  channels->script_once(FakeChannel::presence, ChannelScript{});
  channels->script(FakeChannel::presence, ChannelScript::refuse(503));
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  // The six refusals wait 1, 2, 4, 8, 16 and 30 seconds: the wait doubles until 32 would pass the
  // limit. The seventh connection opens but is closed at once, so it waits 30 again.
  for (std::size_t pass = 1; pass <= 7; ++pass) {
    ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, pass));
    ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  }
  // The eighth connection stays open for the longest wait, then the server ends it normally.
  ASSERT_TRUE(clock->wait_for_started(TimerUse::heartbeat, 2));  // the seventh opened too
  // The clock moves only once the eighth connection has started its heartbeat timer. Moved
  // earlier, the time would pass before the connection began and it would look as short as the
  // seventh. After 30 seconds it counts as healthy: its close is followed by a wait of 1, the next
  // refusal by 2.
  clock->advance(30);
  channels->close(FakeChannel::presence, 1001);
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 8));
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 9));
  // A connection closed at once does not start the back-off afresh; one that lasted does.
  EXPECT_EQ(clock->started(TimerUse::back_off),
            (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 1, 2}));
  // Only the seventh and eighth connections opened; a refused handshake does not report
  // "connected".
  ASSERT_TRUE(deliver_until([&] { return count_of("connected") == 2; }));
}

TEST_F(PresenceTest, ARefusedRefreshTokenStopsTheChannelForGood) {
  tokens.usable = false;
  // A failed refresh with an empty pair reads as a refusal. The thread then ends by itself,
  // without a handshake or a pending wait.
  tokens.set("", "");
  auto ws = presence();
  ws->start();
  ASSERT_TRUE(ended(*ws));
  ASSERT_TRUE(deliver_status("auth_failed"));
  EXPECT_EQ(statuses, (std::vector<std::string>{"connecting", "auth_failed"}));
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
  EXPECT_EQ(clock->pending(TimerUse::back_off), 0u);
}

TEST_F(PresenceTest, AnUnreachableTokenServerIsRetriedWithBackOff) {
  tokens.usable = false;  // the refresh failed, but the pair is kept
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(deliver_status("error: exception in connection"));
  // The thread must live on, because a kept pair means an outage: once the tokens are usable
  // again, the next attempt connects without a new start.
  EXPECT_TRUE(ws->is_thread_alive());
  tokens.usable = true;
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("connected"));
}

// The same watchdog as the table's: pongs keep the connection, their absence ends it after the
// third ping; the pongs are still delivered as events.
TEST_F(PresenceTest, HeartbeatEveryIntervalWithThePongWatchdog) {
  channels->set_answer_pings(FakeChannel::presence, true);
  auto ws = presence();
  connect(*ws);
  EXPECT_EQ(clock->started(TimerUse::heartbeat), (std::vector<double>{30.0}));
  EXPECT_TRUE(channels->frames(FakeChannel::presence).empty());  // no ping at the opening
  // Each round waits for the ping at the server and for its pong as an event before the next beat.
  // Firing faster could let the watchdog judge while a pong is still on its way.
  for (std::size_t n = 1; n <= 5; ++n) {
    ASSERT_TRUE(clock->fire_next(TimerUse::heartbeat));
    ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, n, LIMIT));
    ASSERT_TRUE(deliver_until([&] { return presence_events.size() == n; }));
  }
  for (const auto& f : channels->frames(FakeChannel::presence)) {
    EXPECT_EQ(f.data, R"({"type":"ping"})");
    EXPECT_FALSE(f.binary);
  }
  EXPECT_EQ(presence_events.back().type, "pong");
  // A sixth timer shows that the fifth beat ended with the connection kept.
  ASSERT_TRUE(clock->wait_for_started(TimerUse::heartbeat, 6));
  EXPECT_TRUE(ws->is_connected());
  EXPECT_EQ(channels->open_connections(FakeChannel::presence), 1u);

  // Nobody answers any more: 30 and 60 seconds are within 2.2 intervals of the last pong, 90 is
  // not.
  channels->set_answer_pings(FakeChannel::presence, false);
  // The limit is 2.2 x 30 = 66 seconds. The eighth ping, at 90, still goes out before the
  // connection is closed, so the loop can wait for it like the others.
  for (std::size_t n = 6; n <= 8; ++n) {
    ASSERT_TRUE(clock->fire_next(TimerUse::heartbeat));
    ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, n, LIMIT));
  }
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::presence, 1, LIMIT));
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
  // The watchdog closes with the normal code 1000, but it is no stop: a back-off wait follows.
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
}

TEST_F(PresenceTest, FramesGoOutInOrderInTheirExactText) {
  auto ws = presence();
  ws->send_json({{"type", "never"}});  // before start: dropped, also later
  connect(*ws);
  ws->send_json({{"type", "a"}, {"suit", "♠"}});
  ws->send_json({{"type", "b"}, {"n", 2}});
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, 2, LIMIT));
  EXPECT_EQ(channels->texts(FakeChannel::presence),
            (std::vector<std::string>{R"({"type":"a","suit":"\u2660"})", R"({"type":"b","n":2})"}));
  // A list is no frame, and the error reaches the caller directly instead of the channel's thread.
  EXPECT_THROW(ws->send_json(Json::array({1})), std::invalid_argument);
}

TEST_F(PresenceTest, FramesQueuedWhileDisconnectedGoOutOnTheNextConnection) {
  auto ws = presence();
  connect(*ws);
  channels->drop(FakeChannel::presence);
  ASSERT_TRUE(deliver_status("disconnected"));
  // The frames are given only after "disconnected" has been delivered; earlier ones could still be
  // written to the connection that is going down.
  ws->send_json({{"type", "1"}});
  ws->send_json({{"type", "2"}});
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, 2, LIMIT));
  const auto frames = channels->frames(FakeChannel::presence);
  EXPECT_EQ(frames[0].data, R"({"type":"1"})");
  EXPECT_EQ(frames[1].data, R"({"type":"2"})");
  // Connections are counted from 1, so 2 is the one opened after the drop.
  EXPECT_EQ(frames[1].connection, 2);
}

TEST_F(PresenceTest, IncomingFramesBecomeEventsInOrder) {
  auto ws = presence();
  connect(*ws);
  channels->send_text(FakeChannel::presence, R"({"type":"notify","event":"invite","id":3})");
  channels->send_text(FakeChannel::presence, "[1,2]");
  channels->send_text(FakeChannel::presence, "hello");
  channels->send_text(FakeChannel::presence, "  \n ");
  channels->send_binary(FakeChannel::presence, R"({"type":"pong"})");
  channels->send_binary(FakeChannel::presence, "\xff");
  // Six frames go in and five events come out, since the one of white space gives none. The last
  // frame sent makes the fifth event, so reaching five means that all six have been read.
  ASSERT_TRUE(deliver_until([&] { return presence_events.size() >= 5; }));
  ASSERT_EQ(presence_events.size(), 5u);
  EXPECT_EQ(presence_events[0].type, "notify");
  EXPECT_EQ(*presence_events[0].data, (Json{{"type", "notify"}, {"event", "invite"}, {"id", 3}}));
  EXPECT_EQ(*presence_events[1].data, (Json{{"raw", Json::array({1, 2})}}));
  EXPECT_EQ(*presence_events[2].data, (Json{{"raw", "hello"}}));
  EXPECT_EQ(presence_events[3].type, "pong");
  EXPECT_EQ(*presence_events[4].data, (Json{{"raw", "\xef\xbf\xbd"}}));
}

TEST_F(PresenceTest, WithoutAnEventCallbackFramesAreDroppedUntilOneIsSet) {
  PresenceOptions options = presence_options();
  options.on_event = nullptr;
  auto ws = presence(std::move(options));
  connect(*ws);
  channels->send_text(FakeChannel::presence, R"({"type":"early"})");
  EXPECT_TRUE(ws->is_connected());
  // The close is read after the frame, so once it is reported the frame has been read too.
  channels->close(FakeChannel::presence, 4000);
  ASSERT_TRUE(deliver_status("disconnected"));
  // Set during the back-off wait, when no frame can arrive, so the callback sees only the next
  // connection. The "early" frame was read without a callback and must not be kept for this one.
  ws->set_on_event([this](const PresenceEvent& e) { presence_events.push_back(e); });
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("connected", 2));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, LIMIT));
  channels->send_text(FakeChannel::presence, R"({"type":"late"})");
  ASSERT_TRUE(deliver_until([&] { return !presence_events.empty(); }));
  ASSERT_EQ(presence_events.size(), 1u);
  EXPECT_EQ(presence_events.front().type, "late");
}

TEST_F(PresenceTest, TwoStartsStartOneThread) {
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  // The first two starts may find the thread still connecting; this one finds it connected.
  // Neither may open a second connection.
  ws->start();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, LIMIT));
  EXPECT_EQ(channels->handshakes(FakeChannel::presence).size(), 1u);
  EXPECT_EQ(count_of("connecting"), 1u);
}

TEST_F(PresenceTest, StartedFromAWorkerThreadStoppedFromThisOne) {
  auto ws = presence();
  ws->set_session_id("s-1");
  // The thread that called start is gone before the connection is up, so the channel must not
  // depend on it. Its statuses still come through the fixture's queue.
  std::thread([&] { ws->start(); }).join();  // as the start-up worker's session start does
  ASSERT_TRUE(deliver_status("connected"));
  ws->stop();
  ASSERT_TRUE(ended(*ws));
  ws->start();
  ASSERT_TRUE(deliver_status("connected", 2));
}

// A stop in every state of the channel ends its thread without waiting for any timer.
TEST_F(PresenceTest, StopBeforeStartThenStartRunsNormally) {
  auto ws = presence();
  // With no thread to end, the stop must not leave a request behind that would end the run started
  // next.
  ws->stop();
  EXPECT_FALSE(ws->is_thread_alive());
  connect(*ws);
}

TEST_F(PresenceTest, StopWhileConnectedClosesNormallyAndEnds) {
  auto ws = presence();
  connect(*ws);
  ws->stop();
  ASSERT_TRUE(ended(*ws));
  // The server must see a proper close with code 1000 and not a cut connection.
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::presence, 1, LIMIT));
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
  EXPECT_FALSE(ws->is_connected());
  EXPECT_EQ(clock->pending(TimerUse::back_off), 0u);
  EXPECT_EQ(ws->session_id(), "s-1");  // a stop keeps the session for the next start
}

TEST_F(PresenceTest, StopDuringTheBackOffEndsAtOnce) {
  channels->script(FakeChannel::presence, ChannelScript::refuse(503));
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  // The back-off timer is not fired here, so the thread can end only if the stop itself wakes it.
  ws->stop();
  ASSERT_TRUE(ended(*ws));
}

TEST_F(PresenceTest, StopDuringTheOpeningHandshakeEndsAtOnce) {
  channels->script(FakeChannel::presence, [] {
    ChannelScript hang;
    hang.hang = true;
    return hang;
  }());
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  // Waiting for the handshake puts the stop in the middle of the opening. The opening timer is not
  // fired, so the stop has to break off the handshake by itself.
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 1, LIMIT));
  ws->stop();
  ASSERT_TRUE(ended(*ws));
  EXPECT_EQ(count_of("connected"), 0u);
}

TEST_F(PresenceTest, AHandshakeThatNeverCompletesTimesOutAndRetries) {
  ChannelScript hang;
  hang.hang = true;
  channels->script_once(FakeChannel::presence, hang);
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 1, LIMIT));
  // The opening may take 5 seconds on the virtual clock. Running out of them is reported like
  // other failed connections and leads to the usual back-off; as only the first connection hangs,
  // the second succeeds.
  ASSERT_TRUE(clock->fire_next(TimerUse::opening));
  EXPECT_EQ(clock->started(TimerUse::opening).front(), 5.0);
  ASSERT_TRUE(deliver_status("error: exception in connection"));
  ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
  ASSERT_TRUE(deliver_status("connected"));
}

// A failed connection goes to the log, never to the terminal behind the program's back.
TEST_F(PresenceTest, AFailedConnectionIsLoggedNotWrittenToStandardError) {
  ChannelScript hang;
  hang.hang = true;
  channels->script_once(FakeChannel::presence, hang);
  // Both captures begin before the channel starts, so the failure's message is caught wherever it
  // goes.
  testsupport::LogCapture log;
  ::testing::internal::CaptureStderr();
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 1, LIMIT));
  ASSERT_TRUE(clock->fire_next(TimerUse::opening));
  ASSERT_TRUE(deliver_status("error: exception in connection"));
  const std::string written = ::testing::internal::GetCapturedStderr();
  // Only this text is looked for, so other output on standard error does not fail the test.
  EXPECT_EQ(written.find("connection failed"), std::string::npos) << written;
  EXPECT_TRUE(log.contains("connection failed"));
}

TEST_F(PresenceTest, StartAfterStopRestartsAtOnce) {
  auto ws = presence();
  connect(*ws);
  ws->stop();
  ws->start();  // a pause and a quick resume
  // No timer is fired between the stop and this handshake, so the new run has to begin as soon as
  // the old one ends.
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 2, LIMIT));
  ASSERT_TRUE(deliver_status("connected", 2));
  EXPECT_TRUE(ws->is_thread_alive());
  EXPECT_EQ(clock->started(TimerUse::back_off).size(), 0u);  // no wait came between

  // The same during a back-off wait.
  channels->script_once(FakeChannel::presence, ChannelScript::refuse(503));
  // The drop begins a wait of 1 second, and the restart cuts it short. The handshake that follows
  // meets the refusal scripted above and begins a wait of its own.
  channels->drop(FakeChannel::presence);
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  ws->stop();
  ws->start();
  ASSERT_TRUE(deliver_status("error: exception in connection"));
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 2));
  // The second wait is 1 again and not 2, because a new start begins the back-off afresh. The
  // three handshakes are the first connection, the quick resume and the refused one.
  EXPECT_EQ(clock->started(TimerUse::back_off), (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(channels->handshakes(FakeChannel::presence).size(), 3u);
}

// A token source whose first check waits until the test lets it answer "refused"; later checks
// find the pair the test gave.
class GatedTokens : public backendlink::testing::MemoryTokens {
 public:
  // Called on the channel's thread, which stands still here on the first call until the test opens
  // the gate. The call count is kept under the lock, so exactly one call is held.
  bool refresh_if_needed() override {
    std::unique_lock lock(mutex_);
    if (calls_++ > 0) {
      set(next_.first, next_.second);  // the new sign-in's pair
      return true;
    }
    entered_ = true;
    changed_.notify_all();
    // Waiting releases the mutex, without which open could not get in. The condition also covers a
    // gate opened before the wait begins.
    changed_.wait(lock, [&] { return open_; });
    set("", "");  // the server refused the refresh token and the pair was cleared
    return false;
  }
  // Gives false if no check has come in within LIMIT, so a test fails instead of hanging.
  bool wait_entered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, LIMIT, [&] { return entered_; });
  }
  // The gate and the next pair change under one lock, so a check that runs right after the gate
  // opens finds the new pair.
  void open(const std::string& access, const std::string& refresh) {
    std::lock_guard lock(mutex_);
    open_ = true;
    next_ = {access, refresh};
    changed_.notify_all();
  }

 private:
  // Guards the call count, both flags and the next pair.
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
  bool entered_ = false;
  bool open_ = false;
  std::pair<std::string, std::string> next_;
};

TEST_F(PresenceTest, AStartDuringARefusedRefreshStillStartsANewRun) {
  GatedTokens gated;
  gated.set(tokens.access_token(), tokens.refresh_token());
  // The test needs its own client and manager, because the fixture's use its plain tokens. The
  // manager is declared last, so it is destroyed first, while the client and the gated tokens its
  // thread uses still exist.
  backendlink::Backendlink client(server.api_base_url(), gated, http, "en");
  PresenceWebSocketManager ws(client, "install-1", presence_options(), setup());
  ws.set_session_id("s-1");
  ws.start();
  ASSERT_TRUE(gated.wait_entered());
  // The first run is held inside its token check and cannot act on the stop yet. The start that
  // follows must be remembered, and not be lost when that run ends as refused.
  ws.stop();
  ws.start();  // a sign-out and a new sign-in while the old check is still out
  const std::string access = tokens.access_token();
  gated.open(access, tokens.refresh_token());
  ASSERT_TRUE(deliver_status("connected"));
  // The old run still reports its auth_failed; the new run's statuses come after it and are not
  // mixed in.
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"connecting", "auth_failed", "connecting", "connected"}));
  EXPECT_TRUE(ws.is_thread_alive());
}

TEST_F(PresenceTest, FramesOfARunDoNotReachTheNext) {
  channels->script(FakeChannel::presence, ChannelScript::refuse(503));
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  ws->send_json({{"type", "old"}});  // queued in this run
  // Changed while the old run waits in its back-off, so the new run's first handshake succeeds.
  channels->script(FakeChannel::presence, ChannelScript{});
  ws->stop();
  ws->start();  // a new run, with an empty queue, connects at once
  ws->send_json({{"type", "new"}});
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, 1, LIMIT));
  // The second frame gives the test a definite end to wait for: had "old" stayed queued, it would
  // be among the first two texts and the comparison would fail.
  ws->send_json({{"type", "mark"}});
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, 2, LIMIT));
  EXPECT_EQ(channels->texts(FakeChannel::presence),
            (std::vector<std::string>{R"({"type":"new"})", R"({"type":"mark"})"}));
}

TEST_F(PresenceTest, FramesAndStopsAfterTheThreadEndedAreDroppedWithADebugLine) {
  testsupport::LogCapture log;
  auto ws = presence();
  connect(*ws);
  ws->stop();
  // The thread must be gone before the next two calls; otherwise the frame could be queued and the
  // stop would still find a thread to end.
  ASSERT_TRUE(ended(*ws));
  ws->send_json({{"type", "late"}});
  ws->stop();
  const auto lines = log.lines();
  // The whole line is compared, so its level, its tag and its wording are all part of what is
  // tested.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "DEBUG PresenceWS: no channel thread runs; frame dropped"),
            lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "DEBUG PresenceWS: stop while no channel thread runs"),
      lines.end());
  // And the next start queues again.
  ws->start();
  ASSERT_TRUE(deliver_status("connected", 2));
  ws->send_json({{"type", "again"}});
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::presence, 1, LIMIT));
  // The "late" frame is missing here because a dropped frame is not kept for the next run.
  EXPECT_EQ(channels->texts(FakeChannel::presence),
            (std::vector<std::string>{R"({"type":"again"})"}));
}

TEST_F(PresenceTest, TheDestructorClosesAndJoins) {
  {
    // The manager is destroyed at the end of this block while still connected, with no stop before
    // it; the server must see the same normal close as after a stop.
    auto ws = presence();
    connect(*ws);
  }
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::presence, 1, LIMIT));
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
}

TEST_F(PresenceTest, DeliveriesAfterTheManagerIsGoneAreDropped) {
  {
    auto ws = presence();
    connect(*ws);
    // The queue is watched but not run, so the event is still waiting when the manager is
    // destroyed. The channel's thread adds it at its own time, hence the polling with a deadline.
    const std::size_t before = gui.pending();
    channels->send_text(FakeChannel::presence, R"({"type":"x"})");
    const auto deadline = std::chrono::steady_clock::now() + LIMIT;
    while (gui.pending() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    ASSERT_GT(gui.pending(), before);
  }
  // Runs the delivery left behind by the destroyed manager: it must find that its owner is gone
  // and not call the event callback.
  gui.run_due();
  EXPECT_TRUE(presence_events.empty());
}

TEST_F(PresenceTest, AnEmptyPathFailsEveryAttemptAndRetries) {
  PresenceOptions options = presence_options();
  // The path is empty once trimmed, so building the address throws. To a direct caller that is an
  // exception; on the channel's thread it becomes an error status and a back-off wait, with no
  // handshake made.
  options.ws_path = "  ";
  auto ws = presence(std::move(options));
  ws->set_session_id("s-1");
  EXPECT_THROW(ws->build_ws_url(), std::invalid_argument);
  ws->start();
  ASSERT_TRUE(deliver_status("error: exception in connection"));
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
}

}  // namespace
}  // namespace livewire::testing
