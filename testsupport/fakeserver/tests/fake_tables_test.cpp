/*
 * Runs a fake game server with its channels and tables on a local port and talks to it as a client
 * would, over HTTP calls and two WebSockets per user. Turns arrive on the presence channel, while
 * the frames that tell how the round stands arrive on the table channel, so the test client
 * gathers both and answers a turn once it knows enough. Its sockets deliver frames only while Qt
 * events are processed, so tests wait by pumping events, not by sleeping. The server side's record
 * of frames and its event rules are checked against what the clients received.
 */
#include "table_answers.h"
#include "table_round_check.h"

#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_tables.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// done is asked first, so a condition that already holds costs no time, and false means that the
// timeout passed. Events are processed in slices of up to 5 ms, which keeps the looks at the
// condition close together.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

struct HttpAnswer {
  int status = 0;
  Json body;
};

// Sends one request over a plain socket with blocking waits. The test's WebSockets get no events
// meanwhile, so frames that a call causes are seen only at the next pump_until. A failed
// connection or an incomplete answer gives status 0 and a null body.
HttpAnswer post(std::uint16_t port, const std::string& path, const std::string& token,
                const Json& body = Json::object()) {
  const std::string text = body.dump();
  const std::string request =
      "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(text.size()) +
      "\r\n\r\n" + text;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(3000)) return {};
  socket.write(request.data(), static_cast<qint64>(request.size()));
  std::string data;
  HttpAnswer answer;
  // An answer may come in pieces, so reading goes on until the header end and the whole body are
  // there. With the header end at 100 and a length of 20, 124 bytes are needed. Three seconds
  // without new data end the wait.
  while (socket.waitForReadyRead(3000)) {
    data += socket.readAll().toStdString();
    const auto end = data.find("\r\n\r\n");
    const auto cl = data.find("Content-Length: ");
    if (end == std::string::npos || cl == std::string::npos) continue;
    // The label is 16 characters long, so the number starts right behind it; stoul stops at the
    // line end.
    const std::size_t length = std::stoul(data.substr(cl + 16));
    if (data.size() < end + 4 + length) continue;
    // The three digits of the status follow the nine characters of "HTTP/1.1 ".
    answer.status = std::stoi(data.substr(9, 3));
    // A body that is no JSON gives a discarded value rather than an exception.
    answer.body = Json::parse(data.substr(end + 4, length), nullptr, false);
    break;
  }
  return answer;
}

// A client as the tests need it: a presence and a table channel with the user's token, every
// frame received kept in order, and the answers of a player that keeps the rules.
class Client {
 public:
  // Keeps a reference to the server, which must outlive the client, and takes the access token
  // from it directly, without a login call.
  Client(FakeGameServer& server, int user, int seat)
      : server_(server), user_(user), seat_(seat), token_(server.issue_tokens(user).access) {}

  const std::string& token() const { return token_; }

  bool open_presence() { return open(presence_, "/ws/presence/", presence_in); }
  // Clears the raw texts only: table_in and what was learned from it go on across a reconnect.
  bool open_table(const std::string& table_id) {
    table_raw.clear();
    return open(table_, "/ws/gametable/" + table_id + "/", table_in);
  }
  bool table_open() const { return table_ && table_->state() == QAbstractSocket::ConnectedState; }
  // Does nothing while the table channel is closed or was never opened.
  void send(const Json& frame) {
    if (table_open()) table_->sendTextMessage(QString::fromStdString(frame.dump()));
  }

  // Answers every turn that has come, once it knows enough of the round to answer it.
  void answer_turns() {
    // Runs for each frame of either channel, since the two have no common order: a turn may come
    // before the table frames it depends on. Such a turn stays at answered_ and holds back the
    // later ones until a table frame brings the trump suit or the called suit. A turn that
    // answer_for has no answer to is passed over.
    if (!answering) return;
    while (learned_ < table_in.size()) knowledge_.learn(table_in[learned_++]);
    while (answered_ < presence_in.size()) {
      const Json& frame = presence_in[answered_];
      const std::string event = frame.value("event", "");
      if (event == "card.play" && !knowledge_.trump_suit) return;
      if ((event == "card.bottom" || event == "anti_call.called") && !knowledge_.called_suit)
        return;
      if (auto answer = answer_for(frame, seat_, knowledge_)) send(*answer);
      ++answered_;
    }
  }
  // For a trump suit learned in another way than from round frames, such as from the table_state
  // after a lost connection.
  void learn_trump(const std::string& trump) { knowledge_.trump_suit = trump; }
  // Answers the turns that come from now on, and none before.
  void answer_from_now() {
    answered_ = presence_in.size();
    answering = true;
  }

  bool has_presence(const std::string& event) const { return count(presence_in, event) > 0; }
  // Counts by event, or by type for frames that have no event, so card.played and table_state can
  // both be looked up by name.
  static std::size_t count(const std::vector<Json>& frames, const std::string& event) {
    std::size_t n = 0;
    for (const Json& f : frames) n += f.value("event", f.value("type", "")) == event;
    return n;
  }
  std::vector<Json> round_frames() const {
    // Chat also comes as notify but is no part of the round, so it is left out.
    std::vector<Json> out;
    for (const Json& f : table_in)
      if (f.value("type", "") == "notify" && f.value("event", "") != "table.chat_message")
        out.push_back(f);
    return out;
  }

  std::vector<Json> presence_in;
  std::vector<Json> table_in;          // every frame, across connections
  std::vector<std::string> table_raw;  // the texts of the current table connection
  bool answering = true;

 private:
  bool open(std::unique_ptr<QWebSocket>& ws, const std::string& path, std::vector<Json>& into) {
    ws = std::make_unique<QWebSocket>();
    // The lambda holds this and a reference to one of its vectors, so a Client must stay where it
    // is once a channel is open. The address of ws tells the table channel from the presence
    // channel, and only the former keeps raw texts.
    QObject::connect(ws.get(), &QWebSocket::textMessageReceived, ws.get(),
                     [this, &into, table = &ws == &table_](const QString& text) {
                       // Text that is no JSON object is kept as an empty one: the lists stay in
                       // step with the frames received, and value can be called on every entry.
                       Json frame = Json::parse(text.toStdString(), nullptr, false);
                       into.push_back(frame.is_object() ? std::move(frame) : Json::object());
                       if (table) table_raw.push_back(text.toStdString());
                       answer_turns();
                     });
    QNetworkRequest request(
        QUrl(QString::fromStdString("ws://127.0.0.1:" + std::to_string(server_.port()) + path)));
    request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + token_));
    ws->open(request);
    // A refused handshake also leaves the connecting state, so it ends the wait early and gives
    // false.
    pump_until([&] { return ws->state() != QAbstractSocket::ConnectingState; }, 3s);
    return ws->state() == QAbstractSocket::ConnectedState;
  }

  FakeGameServer& server_;
  int user_;
  int seat_;
  std::string token_;
  std::unique_ptr<QWebSocket> presence_;
  std::unique_ptr<QWebSocket> table_;
  RoundKnowledge knowledge_;
  // Next table frame to learn from and, below, next presence frame to answer. Both only move
  // forward, so a frame is not used twice.
  std::size_t learned_ = 0;
  std::size_t answered_ = 0;
};

class FakeTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The channels need the server and the tables need both, so they are made in this order and
    // taken down in reverse, before the server stops.
    ASSERT_NE(server.start(), 0);
    channels = std::make_unique<FakeChannels>(server);
    tables = std::make_unique<FakeTables>(server, *channels, quick_table_options());
    ann_id = server.add_account("ann@example.com", "pw", "Ann");
    bo_id = server.add_account("bo@example.com", "pw", "Bo");
  }
  void TearDown() override {
    tables.reset();
    channels.reset();
    server.stop();
  }

  // Ann creates a table through the API and opens both channels.
  std::string ann_table(Client& ann) {
    // EXPECT, not ASSERT, in this function, because ASSERT can stand only where the return type is
    // void.
    const HttpAnswer created = post(server.port(), "/api/table/create/", ann.token());
    EXPECT_EQ(created.status, 200);
    EXPECT_EQ(created.body["ok"], true);
    EXPECT_EQ(created.body["seat_no"], 0);
    const std::string id = std::to_string(created.body["table_id"].get<long long>());
    EXPECT_TRUE(ann.open_presence());
    EXPECT_TRUE(ann.open_table(id));
    return id;
  }

  // The two frames come over different sockets in no fixed order, so a test that looks at both
  // channels has to wait for both.
  bool round_over(const Client& c) const {
    return Client::count(c.table_in, "round.ended") > 0 && c.has_presence("round.result");
  }

  FakeGameServer server;
  std::unique_ptr<FakeChannels> channels;
  std::unique_ptr<FakeTables> tables;
  int ann_id = 0;
  int bo_id = 0;
};

TEST_F(FakeTablesTest, OneClientPlaysAWholeRoundOverTheChannels) {
  Client ann(server, ann_id, 0);
  const std::string id = ann_table(ann);
  ann.send({{"type", "get_table_state"}});
  ASSERT_TRUE(pump_until([&] { return Client::count(ann.table_in, "table_state") == 1; }));
  EXPECT_EQ(ann.table_in.back()["seats"]["0"]["nickname"], "Ann");
  // No round has been started, so the state has none to show.
  EXPECT_EQ(ann.table_in.back()["round"], nullptr);

  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return round_over(ann); }));
  const auto frames = ann.round_frames();
  EXPECT_EQ(check_round_order(frames), "");
  EXPECT_EQ(frames.back()["reason"], "finished");
  std::vector<int> defense;
  // The records are read inside with_table, and the result is carried out through the captured
  // vector. The third round frame names the host, who is added if partner_id does not list that
  // seat.
  tables->with_table(id, [&](FakeTable& t) {
    int host = frames[2]["host_player"].get<int>();
    defense = t.records()[static_cast<std::size_t>(host)].partner_id;
    if (std::find(defense.begin(), defense.end(), host) == defense.end()) defense.push_back(host);
  });
  const RoundFigures figures = round_figures(frames, defense);
  EXPECT_EQ(figures.cards, 108u);
  EXPECT_TRUE(figures.two_packs);
  EXPECT_EQ(figures.points, 200);
  EXPECT_EQ(figures.reported_total, figures.attack_total);
  EXPECT_EQ(Client::count(ann.presence_in, "card.dealt"), 25u);
  const std::size_t tricks = Client::count(frames, "trick.started");
  EXPECT_EQ(Client::count(ann.presence_in, "card.play"), tricks);

  // The record holds what the client sent and every frame it was sent, in its order.
  const auto received = tables->received_from(ann_id);
  // Two opening commands and one play per trick; answers to other turns may add to them, hence at
  // least.
  ASSERT_GE(received.size(), tricks + 2);
  EXPECT_EQ(received[0].event(), "get_table_state");
  EXPECT_EQ(received[1].event(), "start_game");
  std::size_t plays = 0;
  for (const auto& f : received) plays += f.event() == "play_cards";
  EXPECT_EQ(plays, tricks);
  // Frames recorded without a connection did not reach Ann, so they are left out. The rest must
  // equal the received texts byte for byte and in the same order.
  std::vector<std::string> sent;
  for (const auto& f : tables->sent_to(ann_id, FakeChannel::table))
    if (f.connections > 0) sent.push_back(f.text);
  EXPECT_EQ(sent, ann.table_raw);
  EXPECT_EQ(tables->sent_to(ann_id, FakeChannel::presence).size(), ann.presence_in.size());
}

TEST_F(FakeTablesTest, TwoClientsSeeEachOthersPlaysAtOneTable) {
  Client ann(server, ann_id, 0);
  Client bo(server, bo_id, 1);
  const std::string id = ann_table(ann);
  const HttpAnswer joined = post(server.port(), "/api/table/join/" + id + "/", bo.token());
  ASSERT_EQ(joined.body["ok"], true);
  EXPECT_EQ(joined.body["seat_no"], 1);
  // Bo is announced when he joins through the API, before he has opened a channel.
  ASSERT_TRUE(pump_until([&] { return Client::count(ann.table_in, "table_seat_update") == 1; }));
  EXPECT_EQ(ann.table_in.back()["action"], "joined");
  EXPECT_EQ(ann.table_in.back()["nickname"], "Bo");
  ASSERT_TRUE(bo.open_presence());
  ASSERT_TRUE(bo.open_table(id));

  bo.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return Client::count(bo.table_in, "error") == 1; }));
  EXPECT_EQ(bo.table_in.back()["code"], "not_manager");
  EXPECT_EQ(Client::count(ann.table_in, "error"), 0u) << "a refusal goes to its sender alone";
  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return round_over(ann) && round_over(bo); }));
  EXPECT_EQ(check_round_order(ann.round_frames()), "");
  // Bo's channel was open before the start, so both clients must hold the same frames in the same
  // order.
  EXPECT_EQ(ann.round_frames(), bo.round_frames());
  std::size_t bo_plays_seen_by_ann = 0;
  for (const Json& f : ann.round_frames())
    bo_plays_seen_by_ann += f["event"] == "card.played" && f["player"] == 1;
  EXPECT_EQ(bo_plays_seen_by_ann, Client::count(ann.round_frames(), "trick.started"));
  EXPECT_EQ(bo.presence_in.back()["num_user"], 2);
}

TEST_F(FakeTablesTest, ADroppedTableChannelIsRestoredFromTheTableState) {
  FakeTableOptions o = quick_table_options();
  o.play_timeout_ms = 300;
  tables->set_options(o);
  Client ann(server, ann_id, 0);
  const std::string id = ann_table(ann);
  // The 30th card.played for Ann cuts her table channel instead of arriving, so she has seen 29.
  tables->add_rule(
      EventRule::dropping_channel("card.played").to_user(ann_id).on(FakeChannel::table).nth(30));
  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return !ann.table_open(); }));
  const std::size_t plays_before = Client::count(ann.table_in, "card.played");
  EXPECT_EQ(plays_before, 29u);

  // Turns that come meanwhile are left to the server's time limit, so the hand stands still.
  ann.answering = false;
  ASSERT_TRUE(ann.open_table(id));
  ann.send({{"type", "get_table_state"}});
  ASSERT_TRUE(pump_until([&] { return Client::count(ann.table_in, "table_state") == 1; }));
  const Json state = ann.table_in.back();
  Json hand;
  tables->with_table(id, [&](FakeTable& t) { hand = cards_json(t.records()[0].hand); });
  const Json& round = state["round"];
  ASSERT_TRUE(round.is_object());
  EXPECT_EQ(round["phase"], "playing");
  EXPECT_EQ(round["hand"], hand);
  // 29 plays are seven whole tricks of four and one play more, so at least seven tricks are
  // complete.
  EXPECT_GE(round["tricks_played"].get<int>(), 7);
  EXPECT_EQ(round["trump_rank"], "7");
  EXPECT_TRUE(round["trump_suit"].is_string());
  // The trump suit is set before answering is turned on, because a card.play is not answered
  // without it.
  ann.learn_trump(round["trump_suit"]);
  ann.answer_from_now();

  ASSERT_TRUE(pump_until([&] { return round_over(ann); }));
  EXPECT_EQ(ann.round_frames().back()["reason"], "finished");
  // The record keeps the frame that cut the channel, marked as dropped, although Ann did not
  // receive it.
  bool dropped = false;
  for (const auto& f : tables->frames())
    dropped |= f.direction == TableFrame::Direction::dropped && f.event() == "card.played";
  EXPECT_TRUE(dropped);
}

TEST_F(FakeTablesTest, TheServerPlaysForAClientWhoseTimeRunsOut) {
  FakeTableOptions o = quick_table_options();
  o.play_timeout_ms = 20;
  o.bottom_timeout_ms = 20;
  tables->set_options(o);
  Client ann(server, ann_id, 0);
  // Frames are still collected; only the answers stop.
  ann.answering = false;
  ann_table(ann);
  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return round_over(ann); }));
  EXPECT_EQ(check_round_order(ann.round_frames()), "");
  std::size_t own = 0;
  for (const Json& f : ann.round_frames()) own += f["event"] == "card.played" && f["player"] == 0;
  const std::size_t tricks = Client::count(ann.round_frames(), "trick.started");
  EXPECT_EQ(own, tricks);
  EXPECT_EQ(Client::count(ann.presence_in, "card.play"), tricks);
  // Also holds when a computer player gets the bottom: then both counts are 0.
  EXPECT_EQ(Client::count(ann.presence_in, "bottom.timeout"),
            Client::count(ann.presence_in, "card.bottom"));
  EXPECT_TRUE(tables->received_from(ann_id).size() == 1u);  // start_game only
}

TEST_F(FakeTablesTest, ScriptsDelayHoldBackAndReplaceChosenEvents) {
  Client ann(server, ann_id, 0);
  ann_table(ann);
  // Three rules for three frames: deal.finished goes behind card.bottom on the table channel, the
  // first trick.started waits 50 ms, and the second is replaced by text that is no JSON.
  tables->add_rule(EventRule::held_until("deal.finished", "card.bottom").on(FakeChannel::table));
  tables->add_rule(EventRule::delayed("trick.started", 50ms).nth(1));
  tables->add_rule(EventRule::replaced("trick.started", "{not json").nth(2));
  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return round_over(ann); }));
  // The delayed frame has gone out once the record says so.
  ASSERT_TRUE(pump_until([&] {
    std::size_t sent = 0;
    for (const auto& f : tables->sent_to(ann_id, FakeChannel::table))
      sent += f.event() == "trick.started";
    return Client::count(ann.table_in, "trick.started") == sent;
  }));
  // Gives the place of the first text that contains the needle, or -1 if there is none. The
  // needles for events carry their quotes, so that a name is not found inside a longer one.
  auto index_of = [&](const std::string& needle) {
    for (std::size_t i = 0; i < ann.table_raw.size(); ++i)
      if (ann.table_raw[i].find(needle) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  EXPECT_LT(index_of("\"card.bottom\""), index_of("\"deal.finished\""));
  // In this deal a computer player leads the first trick, so its play goes out at once.
  ASSERT_NE(ann.round_frames().at(2)["host_player"], 0);
  EXPECT_LT(index_of("\"card.played\""), index_of("\"trick.started\""));
  // The replacement reached the client as written; in table_in it stands as an empty object.
  EXPECT_GE(index_of("{not json"), 0);
}

// A frame held for the test waits, however the round goes on, until the test lets it go.
TEST_F(FakeTablesTest, AFrameHeldForTheTestGoesOutWhenReleased) {
  Client ann(server, ann_id, 0);
  ann_table(ann);
  tables->add_rule(EventRule::held("trick.started").on(FakeChannel::table).nth(1));
  ann.send({{"type", "start_game"}});
  ASSERT_TRUE(pump_until([&] { return round_over(ann); }));
  EXPECT_EQ(tables->held_count(), 1u);
  // Leaves out the held frame, so its release must raise the count by exactly one.
  const std::size_t shown = Client::count(ann.table_in, "trick.started");
  tables->release_held();
  EXPECT_EQ(tables->held_count(), 0u);
  ASSERT_TRUE(
      pump_until([&] { return Client::count(ann.table_in, "trick.started") == shown + 1; }));
  EXPECT_NE(ann.table_raw.back().find("\"trick.started\""), std::string::npos)
      << "after the round's end";
}

TEST_F(FakeTablesTest, TableCallsInviteAskJoinChatAndLeave) {
  Client ann(server, ann_id, 0);
  Client bo(server, bo_id, 1);
  ASSERT_TRUE(bo.open_presence());
  ASSERT_TRUE(ann.open_presence());
  // A braced list of pairs that start with a string becomes an object, so for an id of 2 the body
  // is {"together_list": {"2": "Bo"}}. The id is a key there and has to be text.
  const HttpAnswer created = post(server.port(), "/api/table/create/", ann.token(),
                                  {{"together_list", {{std::to_string(bo_id), "Bo"}}}});
  const Json table_id = created.body["table_id"];
  const std::string id = std::to_string(table_id.get<long long>());
  ASSERT_TRUE(pump_until([&] { return bo.has_presence("table.invite"); }));
  // The whole frame is compared, and ordered_json compares the order of the keys as well.
  EXPECT_EQ(bo.presence_in.back(), Json({{"type", "notify"},
                                         {"event", "table.invite"},
                                         {"table_id", table_id},
                                         {"host_name", "Ann"},
                                         {"host_id", ann_id}}));
  post(server.port(), "/api/table/decline/" + id + "/", bo.token(),
       {{"host_id", ann_id}, {"user_nickname", "Bo"}});
  ASSERT_TRUE(pump_until([&] { return ann.has_presence("invite.declined"); }));
  EXPECT_EQ(ann.presence_in.back()["user_nickname"], "Bo");

  EXPECT_EQ(
      post(server.port(), "/api/table/request-join/" + id + "/", bo.token(), {{"nickname", "Bo"}})
          .body["status"],
      "waiting");
  ASSERT_TRUE(pump_until([&] { return ann.has_presence("table.join_request"); }));
  // A copy, because the request_id is needed in the path of both answers below, after more frames
  // may have come in.
  const Json request = ann.presence_in.back();
  EXPECT_EQ(request["requester_nickname"], "Bo");
  EXPECT_EQ(
      post(server.port(),
           "/api/table/respond-join/" + std::to_string(request["request_id"].get<int>()) + "/",
           bo.token(), {{"decision", "approve"}})
          .status,
      403)
      << "only the manager answers";
  post(server.port(),
       "/api/table/respond-join/" + std::to_string(request["request_id"].get<int>()) + "/",
       ann.token(), {{"decision", "approve"}});
  ASSERT_TRUE(pump_until([&] { return bo.has_presence("table.join_request_result"); }));
  // The approval names the table but no seat; Bo learns his seat from the join call that follows.
  EXPECT_EQ(bo.presence_in.back(), Json({{"type", "notify"},
                                         {"event", "table.join_request_result"},
                                         {"decision", "approve"},
                                         {"host_nickname", "Ann"},
                                         {"table_id", table_id},
                                         {"status", "approved"}}));

  ASSERT_TRUE(ann.open_table(id));
  EXPECT_EQ(post(server.port(), "/api/table/join/" + id + "/", bo.token()).body["seat_no"], 1);
  ASSERT_TRUE(bo.open_table(id));
  post(server.port(), "/api/table/chat/" + id + "/", bo.token(),
       {{"sender_nickname", "Bo"}, {"message", "hi"}});
  // Chat reaches its sender as well, so both clients are waited for.
  ASSERT_TRUE(pump_until([&] {
    return Client::count(ann.table_in, "table.chat_message") == 1 &&
           Client::count(bo.table_in, "table.chat_message") == 1;
  }));
  EXPECT_EQ(ann.table_in.back()["sender_name"], "Bo");
  EXPECT_EQ(ann.table_in.back()["message"], "hi");

  // Ann is the manager, so her leaving passes that role on; new_host_seat_no names Bo's seat.
  post(server.port(), "/api/table/leave/" + id + "/", ann.token());
  ASSERT_TRUE(pump_until([&] { return Client::count(bo.table_in, "table_seat_update") >= 1; }));
  EXPECT_EQ(bo.table_in.back(), Json({{"type", "table_seat_update"},
                                      {"action", "left"},
                                      {"seat_no", 0},
                                      {"nickname", "Ann"},
                                      {"new_host_seat_no", 1}}));
  EXPECT_EQ(post(server.port(), "/api/table/join/999/", bo.token()).status, 404);
  // Puts a text of the test's own on Bo's table channel, one that no step of the table produced.
  tables->inject(bo_id, FakeChannel::table, R"({"type":"game_state"})", id);
  ASSERT_TRUE(pump_until([&] { return Client::count(bo.table_in, "game_state") == 1; }));
  tables->dissolve(id);
  ASSERT_TRUE(pump_until([&] { return Client::count(bo.table_in, "table_dissolved") == 1; }));
  EXPECT_TRUE(tables->table_ids().empty());

  // The channel of a table that is gone, or of another's table, is refused.
  EXPECT_FALSE(bo.open_table(id));
  // The refusal falls at the handshake, so open_table returned false without the socket ever being
  // connected.
  const auto handshakes = channels->handshakes(FakeChannel::table);
  EXPECT_EQ(handshakes.back().status, 403);
  // This table exists, but Bo has no seat at it. Ann's channel to it opens, so the seat is what
  // decides.
  const std::string other = tables->create_table(ann_id);
  EXPECT_FALSE(bo.open_table(other));
  EXPECT_TRUE(ann.open_table(other));
}

}  // namespace
}  // namespace testsupport
