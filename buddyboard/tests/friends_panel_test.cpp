/*
 * Drives the whole friends panel as a user would: a test sets what the fake server answers, opens
 * the panel, clicks its buttons, and then checks the info line, the rows, what the host was told
 * and which requests arrived. A refresh is three GETs (friends, inbox, outbox) and an action is
 * one POST before it, so request counts show whether a refresh has followed. Answers arrive
 * asynchronously, so a test settles before it reads them, and a one-time scripted answer must be
 * in place before the click that asks for it.
 */
#include <buddyboard/panel_texts.h>
#include <buddyboard/tests/panel_fixture.h>

#include <uiclock/schedule_once.h>
#include <widgetry/popup.h>

#include <QScrollBar>

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

namespace buddyboard::testing {
namespace {

using namespace std::chrono_literals;
using testsupport::ScriptedReply;

// Bo is online and has a level, Cy sits at a table, and Di has only a name and an address; without
// a level, Cy and Di show level 1.
const Json BO = {
    {"id", 2}, {"nickname", "Bo"}, {"email", "bo@x.com"}, {"current_level", 4}, {"online", true}};
const Json CY = {{"id", 3}, {"nickname", "Cy"}, {"email", "cy@x.com"}, {"in_table", true}};
const Json DI = {{"id", 4}, {"nickname", "Di"}, {"email", "di@x.com"}};

// The side is the key the other party stands under: "from_user" for a received request, "to_user"
// for a sent one.
Json request(int id, const char* side, Json user) { return {{"id", id}, {side, std::move(user)}}; }

// Reads only the rows that exist as widgets, in list order; in a long list those are just the ones
// near the view.
std::vector<std::string> row_texts(const FriendsPanel& p) {
  std::vector<std::string> out;
  for (FriendRow* row : p.friend_rows()) out.push_back(row->name_label->text().toStdString());
  return out;
}

TEST_F(PanelTest, ARefreshListsFriendsThenReceivedThenSentRequests) {
  set_friends({BO, CY}, {{"t9", {{"host_id", 2}, {"host_nickname", "Bo"}}}});
  set_inbox({request(11, "from_user", DI)});
  // The three sent requests cover the name's fallbacks: Ed has only an address, so it becomes the
  // name and the level is shown; the other two have no address, so they read "Unknown" without a
  // level.
  set_outbox({request(12, "to_user", {{"id", 5}, {"email", "ed@x.com"}}),
              request(13, "to_user", {{"id", 6}}), request(14, "to_user", Json::object())});
  FriendsPanel& p = open_panel();
  EXPECT_THAT(row_texts(p),
              ::testing::ElementsAre("Bo (Level: 4)", "Cy (Level: 1)", "Di (Level: 1)",
                                     "ed@x.com (Level: 1)", "Unknown", "Unknown"));
  const auto rows = p.friend_rows();
  EXPECT_EQ(rows[0]->kind(), RowKind::friend_row);
  EXPECT_EQ(rows[2]->kind(), RowKind::inbox);
  EXPECT_EQ(rows[5]->kind(), RowKind::outbox);
  EXPECT_TRUE(rows[0]->online());
  EXPECT_TRUE(rows[1]->in_table());
  // The count takes in all three lists: 2 friends, 1 received and 3 sent requests.
  EXPECT_EQ(p.info(), "Loaded 6 records");
  // Only friends belong to this list; Di, who has merely sent a request, is not in it.
  EXPECT_EQ(p.friend_list(), (std::vector<Json>{2, 3}));
  ASSERT_EQ(p.table_available_list().size(), 1u);
  EXPECT_EQ(p.table_available_list()[0].table_id, "t9");
  // Opening the panel asks for each list once, in the order in which the rows are shown.
  EXPECT_THAT(requested_paths(),
              ::testing::ElementsAre("GET /api/friends/", "GET /api/friends/inbox/",
                                     "GET /api/friends/outbox/"));
}

TEST_F(PanelTest, AnEmptyListCountsNoRowsInEitherLanguage) {
  EXPECT_EQ(open_panel("CHN").info(), QString::fromUtf8("已加载 0 行记录"));
  EXPECT_TRUE(panel->friend_rows().empty());
  EXPECT_EQ(panel->btn_refresh->text(), QString::fromUtf8("刷新列表"));
  EXPECT_EQ(panel->email_input->placeholderText(), QString::fromUtf8("电子邮件"));
}

TEST_F(PanelTest, EachRequestActionShowsTheServersMessageAfterTheRefresh) {
  set_friends({BO});
  set_inbox({request(11, "from_user", DI)});
  set_outbox({request(12, "to_user", CY)});
  // The button is looked up by a function and not stored, because the refresh after each action
  // builds new rows and the earlier buttons are gone. Row 0 is friend Bo, row 1 Di's received
  // request, row 2 the request sent to Cy.
  struct Case {
    std::function<QWidget*(FriendsPanel&)> button;
    const char* path;
    Json body;
  };
  const Case cases[] = {
      {[](FriendsPanel& p) { return p.friend_rows()[1]->btn_accept; },
       "/api/friends/accept/",
       {{"request_id", 11}}},
      {[](FriendsPanel& p) { return p.friend_rows()[1]->btn_decline; },
       "/api/friends/decline/",
       {{"request_id", 11}}},
      {[](FriendsPanel& p) { return p.friend_rows()[2]->btn_cancel; },
       "/api/friends/cancel/",
       {{"request_id", 12}}},
      {[](FriendsPanel& p) { return p.friend_rows()[0]->btn_unfriend; },
       "/api/friends/unfriend/",
       {{"friend_user_id", 2}}},
  };
  FriendsPanel& p = open_panel();
  for (const Case& c : cases) {
    // With the log emptied, each pass expects 4 requests: the action's POST and the refresh's
    // three GETs.
    server.clear_requests();
    click(c.button(p));
    // The count alone is not enough, since a request is counted before its answer has been
    // handled; no waiting call means the panel has taken the answers in.
    ASSERT_TRUE(settle([&] { return server.request_count() == 4 && p.waiting_calls() == 0; }))
        << c.path;
    const auto sent = server.last_request_to(c.path);
    ASSERT_TRUE(sent) << c.path;
    // The three request actions send the request's id, while unfriending sends the friend's user
    // id.
    EXPECT_EQ(Json::parse(sent->body), c.body);
    // The answer's message stays in view; the refresh does not replace it with its count.
    EXPECT_EQ(p.info(), "Done.") << c.path;
    EXPECT_EQ(p.friend_rows().size(), 3u);
  }
}

TEST_F(PanelTest, AFailedActionShowsItsMessageAndStillRefreshes) {
  set_inbox({request(11, "from_user", DI)});
  FriendsPanel& p = open_panel();
  server.script_once("POST", "/api/friends/accept/",
                     ScriptedReply::json(409, {{"message", "Already handled"}}));
  click(p.friend_rows()[0]->btn_accept);
  // 3 requests from opening, 1 for the action and 3 for the refresh make 7; the failed decline
  // below adds 4 more, which makes 11.
  ASSERT_TRUE(settle([&] { return server.request_count() == 7 && p.waiting_calls() == 0; }));
  EXPECT_EQ(p.info(), "Already handled");

  // An answer without a message leaves the refresh's count.
  server.script_once("POST", "/api/friends/decline/", ScriptedReply::json(500, {{"detail", "x"}}));
  click(p.friend_rows()[0]->btn_decline);
  ASSERT_TRUE(settle([&] { return server.request_count() == 11 && p.waiting_calls() == 0; }));
  EXPECT_EQ(p.info(), "Loaded 1 records");
}

TEST_F(PanelTest, AFailedListingStaysInViewAndKeepsTheLastFriends) {
  set_friends({BO}, {{"t1", Json::object()}});
  set_inbox({request(11, "from_user", DI)});
  FriendsPanel& p = open_panel();
  // Only the friends call fails; the inbox and the outbox still answer in the same refresh.
  server.script_once("GET", "/api/friends/",
                     ScriptedReply::json(503, {{"message", "Friends are resting"}}));
  click(p.btn_refresh);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p.info(), "Friends are resting");
  // The rows show just what this refresh brought, so Bo's row is gone, while the friend ids and
  // open tables below stay as the last good answer left them.
  EXPECT_THAT(row_texts(p), ::testing::ElementsAre("Di (Level: 1)"));
  EXPECT_EQ(p.friend_list(), std::vector<Json>{2});
  EXPECT_EQ(p.table_available_list().size(), 1u);
}

TEST_F(PanelTest, AnUnreachableServerGivesThePanelsOwnTexts) {
  // A server is started only to obtain a real address, then leaves its scope, so nothing listens
  // there when the panel calls.
  std::string closed_url;
  {
    testsupport::FakeGameServer gone;
    gone.start();
    closed_url = gone.api_base_url();
  }
  api = std::make_unique<backendlink::Backendlink>(closed_url, tokens, http, "en");
  service = std::make_shared<buddyline::Buddyline>(*api);
  auto* p = new FriendsPanel(service, host, {}, &window);
  panel = p;
  p->resize(window.size());
  p->show();
  // The panel loads its lists by itself after it is built and shown; no click is needed before the
  // failure appears.
  ASSERT_TRUE(settle([p] { return p->info().startsWith("Failed"); }));
  EXPECT_TRUE(p->friend_rows().empty());
  // Each listing that fails adds its own text, in request order and joined by semicolons, so one
  // failure does not hide the others.
  EXPECT_EQ(p->info(), "Failed to load friends; Failed to load inbox; Failed to load outbox");
  p->email_input->setText("bo@x.com");
  click(p->btn_send);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p->info(), "Failed to send request");
}

TEST_F(PanelTest, ThePanelSaysItWaitsWhileACallRuns) {
  FriendsPanel& p = open_panel();
  // The 300 ms delay keeps the call open long enough for the two checks right after the click.
  server.script_once("GET", "/api/friends/",
                     ScriptedReply::json(200, {{"friends", Json::array({BO})}}).after(300ms));
  click(p.btn_refresh);
  // The whole refresh counts as one waiting call, although it sends three requests.
  EXPECT_EQ(p.waiting_calls(), 1);
  EXPECT_EQ(p.info(), "Waiting for the server...");
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p.info(), "Loaded 1 records");
}

TEST_F(PanelTest, APanelClosedWhileACallRunsDropsTheAnswer) {
  set_friends({BO});
  FriendsPanel& p = open_panel();
  ASSERT_EQ(p.friend_rows().size(), 1u);
  // The late answer holds two friends where the panel shows one, so an answer that was applied
  // after closing would show in the row count.
  server.script_once("GET", "/api/friends/",
                     ScriptedReply::json(200, {{"friends", Json::array({BO, DI})}}).after(400ms));
  click(p.btn_refresh);
  click(p.btn_close);
  EXPECT_EQ(host.removals, 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Friends panel closed.");
  // Taken after the close, so that whatever the close itself writes is not mistaken for the late
  // answer's work.
  const QString info_before = p.info();
  // The outbox is the last of a refresh's three requests, and the first one came from opening; the
  // second therefore shows that the refresh under way has got to its end. Then the calls must
  // finish and the main loop must run what they handed over, or the checks would come too early to
  // prove anything.
  ASSERT_TRUE(server.wait_for_requests("/api/friends/outbox/", 2, 5000ms));
  backendlink::wait_for_async_calls(3000ms);
  drain();
  // The host has not deleted it yet: the answer found it closed and changed nothing.
  ASSERT_FALSE(panel.isNull());
  EXPECT_EQ(p.friend_rows().size(), 1u);
  EXPECT_EQ(p.info(), info_before);
  EXPECT_EQ(p.waiting_calls(), 0);
}

TEST_F(PanelTest, APanelDeletedWhileACallRunsIsNeverTouched) {
  FriendsPanel& p = open_panel();
  server.script_once("POST", "/api/friends/request-by-email/",
                     ScriptedReply::json(200, {{"exists", true}}).after(300ms));
  p.email_input->setText("bo@x.com");
  click(p.btn_send);
  // The panel goes away while the answer is still 300 ms off, so the answer's hand-over has to
  // notice that its receiver no longer exists.
  delete panel.data();
  ASSERT_TRUE(server.wait_for_requests("/api/friends/request-by-email/", 1, 3000ms));
  ASSERT_TRUE(backendlink::wait_for_async_calls(3000ms));
  // The answer's hand-over is on the clock now; a call scheduled after it runs after it.
  bool handed_over = false;
  uiclock::schedule_once([&handed_over] { handed_over = true; });
  ASSERT_TRUE(settle([&handed_over] { return handed_over; }));
  // A refresh the answer had started would have reached the server by the end of its call.
  ASSERT_TRUE(backendlink::wait_for_async_calls(3000ms));
  // The single request is the one from opening the panel.
  EXPECT_EQ(server.requests_to("/api/friends/").size(), 1u);  // no refresh after the answer
}

TEST_F(PanelTest, ClosingTextsFollowTheLanguageRule) {
  // Only "ENG" gives the English text here; an empty language reads as Chinese.
  for (const auto& [language, text] :
       {std::pair{"ENG", "Friends panel closed."}, std::pair{"CHN", "好友面板已关闭。"},
        std::pair{"", "好友面板已关闭。"}}) {
    host.messages.clear();
    // Each language needs a fresh panel. Where no panel is left, this deletes a null pointer,
    // which the language allows.
    delete panel.data();
    FriendsPanel& p = open_panel(language);
    click(p.btn_close);
    click(p.btn_close);  // once closed, the panel asks nothing more of the table
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], QString::fromUtf8(text)) << language;
  }
}

TEST_F(PanelTest, AddFriendByAddress) {
  // The server must know this address, or the request further down would end in the "not found"
  // answer.
  server.add_account("bo@x.com", "pw", "Bo");
  FriendsPanel& p = open_panel();
  // Spaces alone count as an empty address: the panel answers by itself and sends nothing.
  p.email_input->setText("   ");
  click(p.btn_send);
  EXPECT_EQ(p.info(), "Please enter your friend's email.");
  EXPECT_FALSE(server.last_request_to("/api/friends/request-by-email/"));

  p.email_input->setText("  bo@x.com ");
  click(p.btn_send);
  // 3 requests from opening, 1 for the invitation and 3 for the refresh; the address arrives
  // without its surrounding spaces.
  ASSERT_TRUE(settle([&] { return server.request_count() == 7 && p.waiting_calls() == 0; }));
  EXPECT_EQ(Json::parse(server.last_request_to("/api/friends/request-by-email/")->body),
            Json({{"email", "bo@x.com"}}));
  EXPECT_EQ(p.info(), "Request sent to bo@x.com");

  // No account: the notice opens and the list is not asked for again.
  p.email_input->setText("nobody@x.com");
  click(p.btn_send);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p.info(), "User nobody@x.com not found");
  // One more than the 7 before: the invitation alone, without the three GETs of a refresh.
  EXPECT_EQ(server.request_count(), 8u);
  auto* notice = window.findChild<widgetry::Popup*>("invite_popup");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->is_open());

  // The address is still in the input, so a second click is enough. An error without a message
  // falls back to the panel's own text and brings no refresh either, so the count goes from 8 to
  // 9.
  server.script_once("POST", "/api/friends/request-by-email/", ScriptedReply::json(429, {}));
  click(p.btn_send);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p.info(), "Failed to send request");
  EXPECT_EQ(server.request_count(), 9u);
}

TEST_F(PanelTest, TheSelectionFollowsTheListAndTheBoxesShowIt) {
  set_friends({BO, DI, {{"id", 5}, {"nickname", "Ed"}}});
  FriendsPanel& p = open_panel();
  auto rows = p.friend_rows();
  click(rows[0]->ckb_together);
  // The box answers at once, without a server call, so no settling is needed before this check.
  EXPECT_EQ(p.info(), "Inviting Bo to play together.");
  click(rows[1]->ckb_together);
  click(rows[2]->ckb_together);
  EXPECT_EQ(p.together_list().size(), 3u);

  // Di is gone and Ed sits at a table now: both leave the selection; Bo stays ticked.
  set_friends({BO, {{"id", 5}, {"nickname", "Ed"}, {"in_table", true}}});
  click(p.btn_refresh);
  ASSERT_TRUE(settle_calls());
  // The selection is written as an object from id to nickname, with the numeric id 2 as the key
  // "2".
  EXPECT_EQ(p.together_list().to_json(), Json({{"2", "Bo"}}));
  // The refresh has replaced the rows, so the pointers fetched before it must not be used any
  // more.
  rows = p.friend_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->ckb_together->active());
  EXPECT_FALSE(rows[1]->ckb_together->active());
  EXPECT_FALSE(rows[1]->ckb_together->isEnabled());
  // The refresh restores Bo's tick without announcing it, so the info line keeps the count and not
  // an invitation text.
  EXPECT_EQ(p.info(), "Loaded 2 records");

  click(rows[0]->ckb_together);
  EXPECT_EQ(p.info(), "Cancelled invitation for Bo.");
  EXPECT_TRUE(p.together_list().empty());
}

TEST_F(PanelTest, CreateTableHandsTheSelectionToTheTable) {
  set_friends({BO, DI});
  FriendsPanel& p = open_panel();
  // With nothing ticked the panel asks for a choice and stays open: the host gets neither a table
  // nor a removal.
  click(p.btn_create_table);
  EXPECT_EQ(p.info(), "Please select at least one friend to play together.");
  EXPECT_TRUE(host.created.empty());
  EXPECT_EQ(host.removals, 0);
  click(p.friend_rows()[1]->ckb_together);
  click(p.friend_rows()[0]->ckb_together);
  click(p.btn_create_table);
  ASSERT_EQ(host.created.size(), 1u);
  // The whole selection goes over in one call, as ids with their nicknames.
  EXPECT_EQ(host.created[0], Json({{"2", "Bo"}, {"4", "Di"}}));
  EXPECT_EQ(host.removals, 1);
  // Leaving for a new table removes the panel as the close button does, but without the closing
  // message.
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PanelTest, OpenTablesAreListedJoinedAndTheirHostsAsked) {
  // The first table's host is Bo, who is already a friend. The second has no host id and no
  // status, so it shows the waiting default and its host can be asked only by email.
  set_friends({BO}, {{"t1",
                      {{"host_id", 2},
                       {"host_nickname", "Bo"},
                       {"host_email", "bo@x.com"},
                       {"host_title_level", 7},
                       {"table_status", "started"}}},
                     {"t2", {{"host_nickname", "Zed"}, {"host_email", "zed@x.com"}}}});
  FriendsPanel& p = open_panel();
  click(p.btn_select_table);
  EXPECT_EQ(p.info(), "Tables with Available Seats");
  const auto tables = p.table_rows();
  ASSERT_EQ(tables.size(), 2u);
  // The tables take the place of the friend rows; the two kinds are not listed together.
  EXPECT_TRUE(p.friend_rows().empty());
  EXPECT_EQ(tables[0]->name_label->text(), "Table host: Bo ");
  EXPECT_EQ(tables[0]->title_label->text(), "Host title: Master I ");
  EXPECT_EQ(tables[0]->status_label->text(), "Table status: Started");
  EXPECT_EQ(tables[1]->status_label->text(), "Table status: Waiting");

  click(tables[0]->btn_add_friend);
  // The text stands before any settling, so it comes from what the panel already holds.
  EXPECT_EQ(p.info(), "You are already friends.");
  click(tables[1]->btn_add_friend);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(Json::parse(server.last_request_to("/api/friends/request-by-email/")->body),
            Json({{"email", "zed@x.com"}}));
  // Zed has no account on the fake server, so the call completes with "not found"; the body above
  // proves that the right address was sent.
  EXPECT_EQ(p.info(), "User zed@x.com not found");

  // Joining hands the table's key to the host and removes the panel.
  click(p.table_rows()[1]->btn_join_table);
  EXPECT_EQ(host.joined, std::vector<std::string>{"t2"});
  EXPECT_EQ(host.removals, 1);
}

TEST_F(PanelTest, OpenTablesKeepTheServersOrder) {
  using nlohmann::ordered_json;
  server.with_world([](testsupport::FakeWorld& w) {
    // An ordered object is needed here because a plain nlohmann::json sorts its keys as text,
    // which would give 10, 41, 42, 9. The chosen order is neither that nor the numeric one, so any
    // sorting on the way to the rows shows.
    ordered_json tables = ordered_json::object();
    for (const char* id : {"9", "10", "42", "41"}) tables[id] = {{"host_nickname", id}};
    w.friends_answer = {{"friends", ordered_json::array()}, {"table_available", tables}};
  });
  FriendsPanel& p = open_panel();
  click(p.btn_select_table);
  std::vector<std::string> shown;
  for (TableRow* row : p.table_rows()) shown.push_back(row->open_table().table_id);
  EXPECT_THAT(shown, ::testing::ElementsAre("9", "10", "42", "41"));
}

TEST_F(PanelTest, SelectTableKeepsItsListWhenAnEarlierRefreshAnswersLate) {
  set_friends({BO}, {{"t1", {{"host_nickname", "Bo"}}}});
  FriendsPanel& p = open_panel();
  const struct {
    const char* name;
    std::function<void()> start;  // starts a refresh
    // Null stands for the action's own message, "Accepted.", which should outlast the switch to
    // the tables.
    const char* info;             // at the end
  } cases[] = {
      {"Refresh List", [&] { click(p.btn_refresh); }, "Tables with Available Seats"},
      // The action's answer is told; its refresh lists nothing over the tables.
      {"an accepted request", [&] { p.accept(Json(11)); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both scripted answers are 300 ms late, so the click on the table button below comes while
    // the call is still running and the answer finds the tables already shown.
    server.script_once(
        "GET", "/api/friends/",
        ScriptedReply::json(200, {{"friends", nlohmann::ordered_json::array({BO, DI})}})
            .after(300ms));
    server.script_once("POST", "/api/friends/accept/",
                       ScriptedReply::json(200, {{"message", "Accepted."}}).after(300ms));
    c.start();
    click(p.btn_select_table);
    ASSERT_TRUE(settle_calls());
    // Lets the main loop finish what the answers left behind; a late listing would otherwise
    // replace the rows only after the checks.
    drain();
    EXPECT_EQ(p.table_rows().size(), 1u);
    EXPECT_TRUE(p.friend_rows().empty());
    EXPECT_EQ(p.info(), c.info ? c.info : "Accepted.");
    clock.advance(1.0);  // past the buttons' debounce
  }
}

TEST_F(PanelTest, ALongListBuildsOnlyTheRowsNearView) {
  Json many = Json::array();
  // 3000 friends and the one received request make the 3001 listed rows; the request comes last.
  for (int i = 1; i <= 3000; ++i)
    many.push_back({{"id", i}, {"nickname", "F" + std::to_string(i)}});
  set_friends_answer(many, Json::object());
  set_inbox({request(11, "from_user", DI)});
  FriendsPanel& p = open_panel();
  EXPECT_EQ(p.info(), "Loaded 3001 records");
  EXPECT_EQ(p.listed_rows(), 3001u);
  // The bound depends on NEAR_ROWS and not on the list's length, so building a widget for each of
  // the 3001 entries would exceed it.
  const std::size_t most = 2 * RowList::NEAR_ROWS + 20;
  auto rows = p.friend_rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), most);
  EXPECT_EQ(rows.front()->name_label->text(), "F1");
  // This row's widget is about to be destroyed, so the tick has to live in the panel's selection
  // and not in the box.
  click(rows.front()->ckb_together);

  // The list's end comes into view: its rows are built, the first ones are gone.
  p.row_list->show_row(3000);
  drain();
  rows = p.friend_rows();
  EXPECT_LE(rows.size(), most);
  EXPECT_EQ(rows.back()->kind(), RowKind::inbox);
  EXPECT_NE(rows.front()->name_label->text(), "F1");
  const QScrollBar* bar = p.row_list->verticalScrollBar();
  // Real rows take the place of unbuilt ones on the way; the view must still end exactly at the
  // bottom.
  EXPECT_EQ(bar->value(), bar->maximum());

  // Back at the top, the first friend is built again, still ticked.
  p.row_list->show_row(0);
  drain();
  rows = p.friend_rows();
  EXPECT_EQ(rows.front()->name_label->text(), "F1");
  EXPECT_TRUE(rows.front()->ckb_together->active());
  EXPECT_TRUE(p.together_list().contains(Json(1)));
}

TEST_F(PanelTest, NoOpenTablesSaysSo) {
  FriendsPanel& p = open_panel("CHN");
  click(p.btn_select_table);
  EXPECT_EQ(p.info(), QString::fromUtf8("暂时没有可以加入的牌桌。"));
  EXPECT_TRUE(p.table_rows().empty());
}

TEST_F(PanelTest, HostileServerDataNeitherCrashesNorBreaksTheLayout) {
  const std::string long_name(10000, 'N');
  // Two of the four elements are no objects and are dropped, which leaves two friends; with the
  // one received request that makes three rows.
  set_friends({{{"id", nullptr}, {"nickname", long_name}, {"email", "n@x.com"}},
               {{"id", 7}, {"nickname", 5}, {"current_level", "max"}, {"online", "yes"}},
               "not a friend",
               nullptr},
              {{"t1", {{"host_title_level", 1000}, {"host_nickname", long_name}}},
               {"t2", {{"host_title_level", -1}, {"host_id", Json::object()}}}});
  set_inbox({{{"id", nullptr}, {"from_user", {{"nickname", long_name}}}}});
  // Here the whole list is a string, not just one of its elements, and that counts as a failure of
  // this listing alone.
  set_outbox_answer(Json("not a list"));
  FriendsPanel& p = open_panel();
  const auto rows = p.friend_rows();
  ASSERT_EQ(rows.size(), 3u);
  // The sent list that is no list is a failed listing, and says so.
  EXPECT_EQ(p.info(), "Exception: 'requests' is not a list");
  // A friend or request without an id offers nothing that needs one.
  EXPECT_FALSE(rows[0]->btn_unfriend->isVisible());
  EXPECT_FALSE(rows[0]->box_together->isVisible());
  EXPECT_FALSE(rows[2]->btn_accept->isVisible());
  EXPECT_TRUE(rows[1]->btn_unfriend->isVisible());
  // The 10000 letters are cut before they reach the label, so the text itself is short and not
  // merely clipped.
  EXPECT_LT(rows[0]->name_label->text().size(), 100);
  for (FriendRow* row : rows) {
    // The name may take at most a third of the row, which keeps the actions beside it inside the
    // row's width.
    EXPECT_LE(row->name_label->width(), row->width() / 3) << "a long name keeps its share";
    EXPECT_LE(row->actions->geometry().right(), row->width());
  }
  click(p.btn_select_table);
  const auto tables = p.table_rows();
  ASSERT_EQ(tables.size(), 2u);
  // Levels outside 1 to 13 take the nearest title: 1000 reads as 13, -1 as 1.
  EXPECT_EQ(tables[0]->title_label->text(), "Host title: Grand Master ");
  EXPECT_EQ(tables[1]->title_label->text(), "Host title: Novice ");

  // A message that is an object and not a string cannot be shown, so the panel's own text stands
  // in for it.
  server.script_once("POST", "/api/friends/request-by-email/",
                     ScriptedReply::json(400, {{"message", {{"email", "bad"}}}}));
  p.email_input->setText("x@x.com");
  click(p.btn_send);
  ASSERT_TRUE(settle_calls());
  EXPECT_EQ(p.info(), "Failed to send request");
  // This message is a proper string but 10000 letters long, so it is shown cut to INFO_SHOWN_MAX.
  server.script_once("POST", "/api/friends/request-by-email/",
                     ScriptedReply::json(400, {{"message", long_name}}));
  click(p.btn_send);
  ASSERT_TRUE(settle_calls());
  EXPECT_LE(p.info().size(), static_cast<qsizetype>(INFO_SHOWN_MAX));
}

TEST_F(PanelTest, TheThemeRestylesEveryRowAndRowsFollowTheTopBar) {
  set_friends({BO, DI});
  set_inbox({request(11, "from_user", CY)});
  FriendsPanel& p = open_panel();
  // The theme is changed in place, and the rows already built follow only when apply_theme runs.
  p.theme().font_sp = 20;
  p.theme().row_bg_color = {0.3, 0.1, 0.1, 1};
  p.theme().top_bar_ratio = 0.06;
  p.apply_theme();
  // The second call must change nothing: sizes are worked out from the theme, not from the sizes
  // of the time before, or 24 would grow again.
  p.apply_theme();
  const int top = p.top_bar->height();
  for (FriendRow* row : p.friend_rows()) {
    // A row is 1.2 times the top bar, cut to whole pixels; the dot and the buttons use the same
    // factor on the font, 20 giving 24.
    EXPECT_EQ(row->height(), static_cast<int>(top * 1.2));
    EXPECT_DOUBLE_EQ(row->name_label->font_size(), 20);
    EXPECT_DOUBLE_EQ(row->dot->font_size(), 24);
    EXPECT_DOUBLE_EQ(row->btn_unfriend->font_size(), 24);
  }
  EXPECT_DOUBLE_EQ(p.btn_close->font_size(), 24);
  EXPECT_DOUBLE_EQ(p.info_label->font_size(), 20);
  // The rows follow the top bar as the panel is resized, however often the theme was applied.
  p.resize(900, 500);
  p.do_layout();
  drain();
  const int new_top = p.top_bar->height();
  // Had the bar kept its height, the row check below would pass without proving that the rows
  // follow it.
  ASSERT_NE(new_top, top);
  for (FriendRow* row : p.friend_rows()) EXPECT_EQ(row->height(), static_cast<int>(new_top * 1.2));
  // A refresh builds new rows with the current theme.
  click(p.btn_refresh);
  ASSERT_TRUE(settle_calls());
  for (FriendRow* row : p.friend_rows()) EXPECT_DOUBLE_EQ(row->name_label->font_size(), 20);
}

// The application's theme on a phone held sideways (2340 x 1080 pixels, 2.75 to the dp): the
// bars' share of the panel is lower than a tap, so they keep a tap's height, and so do the rows'
// buttons; a least height below the share leaves the share as it is.
TEST_F(PanelTest, TheBarsAndTheRowsButtonsKeepATapsHeight) {
  set_friends({BO});
  set_inbox({request(11, "from_user", DI)});
  window.resize(2340, 1080);
  // Each call deletes the panel before it, so a reference from an earlier call is dead after the
  // next one. The return type is spelled out because a lambda would otherwise return the panel by
  // value, and widgets cannot be copied.
  const auto opened = [&](double least) -> FriendsPanel& {
    delete panel.data();
    FriendsPanel& p = open_panel("ENG", least);
    p.theme().top_bar_ratio = 0.06;
    p.theme().info_bar_ratio = 0.06;
    p.theme().list_ratio = 0.85;
    p.resize(2246, 972);
    p.apply_theme();
    drain();
    return p;
  };
  // The least height 0 gives the plain share, by the ratio about 58 of 972 pixels. It is read at
  // once, as the next call deletes this panel.
  const int share = opened(0).top_bar->height();
  // The two bounds keep the test meaningful: 40 must lie below the share and have no effect, 110
  // above it and take over.
  ASSERT_GT(share, 40);
  ASSERT_LT(share, 110);
  EXPECT_EQ(opened(40).top_bar->height(), share);

  FriendsPanel& p = opened(110);
  EXPECT_GE(p.top_bar->height(), 110);
  EXPECT_GE(p.bottom_bar->height(), 110);
  std::vector<widgetry::RoundedButton*> buttons = {
      p.btn_send, p.btn_refer, p.btn_refresh, p.btn_create_table, p.btn_select_table, p.btn_close};
  const auto rows = p.friend_rows();
  ASSERT_EQ(rows.size(), 2u);
  // A friend row and a received request together cover the row buttons for unfriending, accepting
  // and declining.
  buttons.insert(buttons.end(), {rows[0]->btn_unfriend, rows[1]->btn_accept, rows[1]->btn_decline});
  for (const widgetry::RoundedButton* b : buttons)
    EXPECT_GE(b->box().height(), 110) << b->text().toStdString();
}

TEST_F(PanelTest, ReferGameHandsTheInvitationToTheMailProgram) {
  FriendsPanel& p = open_panel();
  // The surrounding spaces must not reach the mail address below.
  p.email_input->setText(" friend@x.com ");
  click(p.btn_refer);
  auto* popup = window.findChild<widgetry::Popup*>("refer_popup");
  ASSERT_NE(popup, nullptr);
  // The popup may be deleted or only closed after the click; the guarded pointer turns null in the
  // first case, so the last check can accept both.
  QPointer<widgetry::Popup> shown(popup);
  click(popup->findChild<QWidget*>("refer_confirm"));
  ASSERT_EQ(opened_mail.size(), 1u);
  // Subject and body are percent-encoded, each space as %20 and the colon as %3A; both carry the
  // player's name, Mei.
  EXPECT_THAT(
      opened_mail[0],
      ::testing::StartsWith("mailto:friend@x.com?subject=Invitation%20from%20Mei&body=Hello"));
  EXPECT_THAT(opened_mail[0], ::testing::EndsWith("Your%20friend%3A%20Mei"));
  const widgetry::Popup* still = shown.data();
  EXPECT_TRUE(still == nullptr || !still->is_open());
}

TEST_F(PanelTest, AHandOffThatFailsIsReportedInTheInfoLine) {
  // The mail program now reports a failure, yet the attempt is still recorded, so the test tells a
  // failed hand-off from one that was not tried. The address is left empty, which does not keep
  // the invitation from opening.
  mail_opens = false;
  FriendsPanel& p = open_panel("CHN");
  click(p.btn_refer);
  auto* popup = window.findChild<widgetry::Popup*>("refer_popup");
  ASSERT_NE(popup, nullptr);
  click(popup->findChild<QWidget*>("refer_confirm"));
  EXPECT_EQ(opened_mail.size(), 1u);
  EXPECT_EQ(p.info(), texts::MAIL_FAILED.q(true));
}

}  // namespace
}  // namespace buddyboard::testing
