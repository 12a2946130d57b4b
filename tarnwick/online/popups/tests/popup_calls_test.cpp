/*
 * Runs the calls behind the popups through a real client against a fake game server owned by the
 * fixture. A call hands back its bool through a callback, so a test starts it, turns the loop
 * until an optional is filled, and then compares the result and the body the server received. The
 * decline has no such callback and is awaited on the server's side. The rule for reading an answer
 * is checked separately on plain JSON.
 */
#include <tarnwick/online/popups/popup_calls.h>

#include <services/backendlink/run_async.h>
#include <services/backendlink/tests/memory_tokens.h>
#include <testsupport/clock/pump.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/gui_app.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tarnwick::online {
namespace {

using backendlink::Json;
using testsupport::ScriptedReply;

class PopupCallsTest : public testsupport::GuiTest {
 protected:
  PopupCallsTest() {
    server.start();
    const int user = server.add_account("mei@example.com", "pw", "Mei");
    const auto pair = server.issue_tokens(user);
    tokens.set(pair.access, pair.refresh);
    api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), tokens, http, "en");
  }
  // The destructor body runs before the members are destroyed, so calls still under way get up to
  // five seconds to end while the client, tokens and server exist.
  ~PopupCallsTest() override { backendlink::wait_for_async_calls(std::chrono::seconds(5)); }
  // Turns the loop until `result` has a value.
  bool settle(const std::optional<bool>& result) {
    return testsupport::pump_until(clock, [&result] { return result.has_value(); });
  }
  // Gives null JSON if the path had no request, so a comparison fails cleanly instead of reading
  // an empty optional.
  Json body_at(const std::string& path) {
    const auto r = server.last_request_to(path);
    return r ? Json::parse(r->body) : Json();
  }

  testsupport::VirtualClock clock;
  testsupport::FakeGameServer server;
  backendlink::testing::MemoryTokens tokens;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  std::unique_ptr<backendlink::Backendlink> api;
};

TEST_F(PopupCallsTest, TheDecisionGoesToTheRequestAndItsAnswerIsRead) {
  std::optional<bool> ok;
  // The request id ends up in the path and the decision in the body.
  respond_call(*api, Json(9))("approve", [&](bool v) { ok = v; });
  ASSERT_TRUE(settle(ok));
  EXPECT_TRUE(*ok);
  EXPECT_EQ(body_at("/api/table/respond-join/9/"), Json({{"decision", "approve"}}));

  server.script_once("POST", "/api/table/respond-join/9/", ScriptedReply::json(500, {}));
  // Without the reset, settle() would return at once on the previous result and the check would
  // read a stale value.
  ok.reset();
  respond_call(*api, Json(9))("reject", [&](bool v) { ok = v; });
  ASSERT_TRUE(settle(ok));
  EXPECT_FALSE(*ok);

  // The status alone does not decide: a 200 whose body says "ok": false is a failure just like the
  // 500 above.
  server.script_once("POST", "/api/table/respond-join/9/",
                     ScriptedReply::json(200, {{"ok", false}}));
  ok.reset();
  respond_call(*api, Json(9))("reject", [&](bool v) { ok = v; });
  ASSERT_TRUE(settle(ok));
  EXPECT_FALSE(*ok);
}

TEST_F(PopupCallsTest, AChatMessageGoesToTheTableUnderTheNicknameOfTheMoment) {
  std::string nickname = "Mei";
  // The nickname is passed as a function and changed after the call object is built; the body must
  // carry the later one, so it is read on sending.
  const SendChat send = chat_call(*api, "77", [&] { return nickname; });
  nickname = "Mei L.";
  std::optional<bool> ok;
  send("牌 <b>hi</b>", [&](bool v) { ok = v; });
  ASSERT_TRUE(settle(ok));
  EXPECT_TRUE(*ok);
  EXPECT_EQ(body_at("/api/table/chat/77/"),
            Json({{"sender_nickname", "Mei L."}, {"message", "牌 <b>hi</b>"}}));
}

TEST_F(PopupCallsTest, ADeclineTellsTheHost) {
  decline_call(*api, "77", Json(4), [] { return std::string("Mei"); })();
  // The decline reports nothing back, so the test waits for the request itself to arrive. The host
  // id given as the number 4 stays a number in the body.
  ASSERT_TRUE(server.wait_for_requests("/api/table/decline/77/", 1, std::chrono::seconds(3)));
  EXPECT_EQ(body_at("/api/table/decline/77/"), Json({{"host_id", 4}, {"user_nickname", "Mei"}}));
}

// A missing "ok" and even the string "yes" count as success; the boolean false and an answer that
// is not an object fail.
TEST(AnswerOkTest, OnlyAnExplicitFalseOrNoRecordFails) {
  EXPECT_TRUE(answer_ok(Json::object()));
  EXPECT_TRUE(answer_ok({{"ok", true}}));
  EXPECT_TRUE(answer_ok({{"ok", "yes"}}));
  EXPECT_FALSE(answer_ok({{"ok", false}}));
  EXPECT_FALSE(answer_ok(Json::array()));
}

}  // namespace
}  // namespace tarnwick::online
