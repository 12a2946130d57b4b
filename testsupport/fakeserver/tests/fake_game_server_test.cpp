/*
 * Starts a FakeGameServer for each test and talks to it over plain loopback sockets. request()
 * composes the text, send_bytes() connects when needed and writes it, and read_answer() collects
 * the reply; exchange() joins the last two on a fresh connection. The answers are taken apart by
 * hand, so a test can also observe silence, a closed connection or bytes that are no HTTP. Changes
 * to the server's state go through its own methods, because it serves requests on another thread.
 */
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_jwt.h>
#include <testsupport/fakeserver/fake_world.h>

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <ctime>
#include <string>

namespace testsupport {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

struct RawAnswer {
  int status = 0;  // 0: no answer
  std::string head;
  std::string body;
};

// One HTTP exchange over a plain socket, read until the answer's Content-Length is complete.
RawAnswer read_answer(QTcpSocket& socket, int wait_ms) {
  std::string data;
  RawAnswer answer;
  // Each round first checks the bytes collected so far, then waits for more. Silence for wait_ms
  // or a closed connection returns the answer with status 0; the limit applies to each wait, not
  // to the whole exchange.
  while (true) {
    const auto end = data.find("\r\n\r\n");
    if (end != std::string::npos) {
      // Matches the exact spelling http_response_bytes() writes; 16 is the length of the searched
      // text, and std::stoul stops at the line end.
      const auto cl = data.find("Content-Length: ");
      const std::size_t length = cl == std::string::npos ? 0 : std::stoul(data.substr(cl + 16));
      if (data.size() >= end + 4 + length) {
        // "HTTP/1.1 " takes 9 characters, so the three digits of the status start at index 9.
        answer.status = std::stoi(data.substr(9, 3));
        answer.head = data.substr(0, end);
        answer.body = data.substr(end + 4, length);
        return answer;
      }
    }
    // Buffered bytes are checked first, because waitForReadyRead() waits for new data even when
    // some is already there to read.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(wait_ms)) return answer;
    data += socket.readAll().toStdString();
  }
}

void send_bytes(QTcpSocket& socket, std::uint16_t port, const std::string& bytes) {
  // A socket that is still connected is reused, which the keep-open test relies on for its second
  // request.
  if (socket.state() != QAbstractSocket::ConnectedState) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(3000));
  }
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // No event loop runs in the test, so the buffered bytes leave the socket during this wait.
  socket.waitForBytesWritten(3000);
}

RawAnswer exchange(std::uint16_t port, const std::string& bytes, int wait_ms = 3000) {
  QTcpSocket socket;
  send_bytes(socket, port, bytes);
  return read_answer(socket, wait_ms);
}

// Each line in `extra_headers` must bring its own "\r\n", as the next header follows directly.
// Content-Length is written for an empty body too, as 0.
std::string request(const std::string& method, const std::string& target,
                    const std::string& body = "", const std::string& extra_headers = "") {
  return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra_headers +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

class FakeGameServerTest : public ::testing::Test {
 protected:
  // A port of 0 means the server did not start; the failed ASSERT then skips the test body.
  void SetUp() override { ASSERT_NE(server.start(), 0); }
  FakeGameServer server;
};

TEST_F(FakeGameServerTest, ServesTheShellEndpointsAndReportsItsUrls) {
  EXPECT_EQ(server.base_url(), "http://127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(server.api_base_url(), server.base_url() + "/api");
  const RawAnswer health = exchange(server.port(), request("GET", "/health/"));
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(Json::parse(health.body)["status"], "ok");
  server.with_world([](FakeWorld& w) { w.server_version = "2.3.4"; });
  EXPECT_EQ(exchange(server.port(), request("GET", "/version/")).body, "2.3.4\n");
  EXPECT_EQ(exchange(server.port(), request("POST", "/api/ping/", R"({"install_id":"x"})")).status,
            200);
}

TEST_F(FakeGameServerTest, SignsInIssuesExpiringTokensAndGuardsTheApi) {
  server.add_account("ann@example.com", "password1", "Ann");
  // Set before the login, because a token gets its expiry when it is issued.
  server.set_access_lifetime(120s);
  EXPECT_EQ(exchange(server.port(), request("POST", "/api/login/",
                                            R"({"email":"ann@example.com","password":"no"})"))
                .status,
            401);
  const RawAnswer login = exchange(
      server.port(),
      request("POST", "/api/login/", R"({"email":"ann@example.com","password":"password1"})"));
  ASSERT_EQ(login.status, 200);
  const Json tokens = Json::parse(login.body);
  const auto claims = verify_jwt(tokens["access_token"].get<std::string>(), server.jwt_secret());
  ASSERT_TRUE(claims);
  // The 5 seconds of tolerance cover the time between issuing the token and reading the clock
  // here.
  EXPECT_NEAR((*claims)["exp"].get<double>(), static_cast<double>(std::time(nullptr) + 120), 5);

  EXPECT_EQ(exchange(server.port(), request("GET", "/api/dataprofile/")).status, 401);
  const std::string bearer =
      "Authorization: Bearer " + tokens["access_token"].get<std::string>() + "\r\n";
  const RawAnswer profile =
      exchange(server.port(), request("GET", "/api/dataprofile/", "", bearer));
  EXPECT_EQ(profile.status, 200);
  EXPECT_EQ(Json::parse(profile.body)["user"]["nickname"], "Ann");
  // User ids start at 1, so this is Ann's token with an expiry 10 seconds in the past. The account
  // exists and the signature is the server's, which leaves the expiry as the reason for the 401.
  const std::string expired = "Authorization: Bearer " + server.access_token(1, -10s) + "\r\n";
  EXPECT_EQ(exchange(server.port(), request("GET", "/api/dataprofile/", "", expired)).status, 401);

  const std::string refresh =
      R"({"refresh":")" + tokens["refresh_token"].get<std::string>() + "\"}";
  const RawAnswer refreshed =
      exchange(server.port(), request("POST", "/api/token/refresh/", refresh));
  EXPECT_EQ(refreshed.status, 200);
  // The refresh answer names the token "access", where the login answer says "access_token".
  EXPECT_TRUE(
      verify_jwt(Json::parse(refreshed.body)["access"].get<std::string>(), server.jwt_secret()));
  EXPECT_EQ(exchange(server.port(), request("POST", "/api/logout/", refresh)).status, 200);
  // The same refresh token worked before the logout, so the logout must have withdrawn it.
  EXPECT_EQ(exchange(server.port(), request("POST", "/api/token/refresh/", refresh)).status, 401);
}

TEST_F(FakeGameServerTest, ScriptedAnswersComeBeforeTheDefaultsAndEveryRequestIsRecorded) {
  // One-time replies are used up in the order they were added: 503, then 502, then the default
  // 200.
  server.script_once("GET", "/health/", ScriptedReply::json(503, {{"status", "down"}}));
  server.script_once("GET", "/health/", ScriptedReply::html(502));
  EXPECT_EQ(exchange(server.port(), request("GET", "/health/")).status, 503);
  const RawAnswer html = exchange(server.port(), request("GET", "/health/"));
  EXPECT_EQ(html.status, 502);
  EXPECT_NE(html.head.find("text/html"), std::string::npos);
  EXPECT_EQ(exchange(server.port(), request("GET", "/health/")).status, 200);
  // script() stays in force until clear_scripts(), and the second request shows that the query
  // plays no part in the match.
  server.script("GET", "/health/", ScriptedReply::json(500, {{"x", 1}}));
  EXPECT_EQ(exchange(server.port(), request("GET", "/health/")).status, 500);
  EXPECT_EQ(exchange(server.port(), request("GET", "/health/?again=1")).status, 500);
  server.clear_scripts();
  EXPECT_EQ(exchange(server.port(), request("GET", "/health/")).status, 200);

  // Sent without a bearer token and its status is not checked: the request must be recorded
  // whatever the answer is.
  exchange(server.port(), request("PATCH", "/api/profile/update/?q=1", R"({"nickname":"Bo"})",
                                  "X-Device-ID: dev-1\r\n"));
  const auto last = server.last_request_to("/api/profile/update/");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->method, "PATCH");
  EXPECT_EQ(last->target, "/api/profile/update/?q=1");
  EXPECT_EQ(last->header("x-device-id"), "dev-1");
  EXPECT_EQ(last->json(), Json({{"nickname", "Bo"}}));
  // Six calls went to /health/: two one-time replies, a default, two scripted 500s and a default
  // again. The PATCH makes seven.
  EXPECT_EQ(server.requests_to("/health/").size(), 6u);
  EXPECT_EQ(server.request_count(), 7u);
  server.clear_requests();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FakeGameServerTest, HangCloseJunkAndDelayLeaveOtherConnectionsServed) {
  server.script("GET", "/api/gameparams/", ScriptedReply::hang());
  server.script("GET", "/api/leaderboard/", ScriptedReply::close());
  server.script("GET", "/version/", ScriptedReply::text(200, "9.9").after(50ms));

  QTcpSocket hanging;
  send_bytes(hanging, server.port(), request("GET", "/api/gameparams/"));
  // Makes sure the server already holds the hanging request; otherwise the exchanges below might
  // be served before it and prove nothing.
  ASSERT_TRUE(server.wait_for_requests("/api/gameparams/", 1, 3s));

  EXPECT_EQ(exchange(server.port(), request("GET", "/health/")).status, 200);
  EXPECT_EQ(exchange(server.port(), request("GET", "/version/")).body, "9.9");
  QTcpSocket closing;
  send_bytes(closing, server.port(), request("GET", "/api/leaderboard/"));
  EXPECT_EQ(read_answer(closing, 3000).status, 0);
  // Status 0 alone could also be a timeout; the socket state shows that the server closed the
  // connection.
  EXPECT_EQ(closing.state(), QAbstractSocket::UnconnectedState);
  // A short wait is enough here: the hanging request was received well before, and several others
  // have been answered since.
  EXPECT_EQ(read_answer(hanging, 100).status, 0);
  server.script("GET", "/api/dataprofile/", ScriptedReply::raw("HTTP/1.1 2OO garbage\r\n"));
  QTcpSocket junk;
  send_bytes(junk, server.port(), request("GET", "/api/dataprofile/"));
  // The junk has no blank line, so read_answer() could not recognise it. The test waits for the
  // close instead and reads what is left in the buffer.
  junk.waitForDisconnected(3000);
  EXPECT_EQ(junk.readAll().toStdString(), "HTTP/1.1 2OO garbage\r\n");

  server.stop();  // ends the hanging connection too
  hanging.waitForDisconnected(3000);
  EXPECT_EQ(hanging.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(FakeGameServerTest, KeepsAConnectionOpenForTheNextRequestAndAnswersJunkWith400) {
  QTcpSocket socket;
  for (int i = 0; i < 2; ++i) {
    // Both rounds use one socket, so the second 200 shows that the connection outlived the first
    // answer.
    send_bytes(socket, server.port(), request("GET", "/health/"));
    EXPECT_EQ(read_answer(socket, 3000).status, 200);
  }
  // The blank line at the end matters: without it the parser would report `incomplete` and wait
  // for more. With it, the control bytes fail the method check.
  const RawAnswer junk = exchange(server.port(), "\x16\x03\x01 not http\r\n\r\n");
  EXPECT_EQ(junk.status, 400);
}

TEST_F(FakeGameServerTest, HandsAnUpgradeToItsHandlerWithTheHandshakeUnread) {
  // Atomic because the handler sets it on the server thread while the test reads it on its own.
  std::atomic<bool> handed{false};
  std::string unread;
  server.set_upgrade_handler("/ws/", [&](QTcpSocket* socket, const HttpRequest& handshake) {
    // The bytes must still be in the socket although the server has already parsed them, so that a
    // websocket server can read the handshake itself.
    unread = socket->readAll().toStdString();
    EXPECT_EQ(handshake.path, "/ws/presence/");
    socket->abort();
    // The handler disposes of the socket it was given; deleteLater() leaves the deletion to the
    // event loop.
    socket->deleteLater();
    handed = true;
  });
  const std::string handshake =
      "GET /ws/presence/ HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";
  // No answer comes back. The abort normally ends the wait, and 500 ms is the upper limit.
  exchange(server.port(), handshake, 500);
  ASSERT_TRUE(server.wait_for_requests("/ws/presence/", 1, 3s));
  // `unread` is a plain string, so it may be read only after this call has returned.
  server.run_on_server_thread([] {});  // the handler has run once this returns
  EXPECT_TRUE(handed);
  EXPECT_EQ(unread, handshake);
}

}  // namespace
}  // namespace testsupport
