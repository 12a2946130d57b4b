// Two clients at one table of the fake game server, with two computer players: a second client
// (its own account, API client, channels and online table) creates the table and invites the
// user; the application shows the invitation, the user joins through its popup, and both play a
// whole round, each seeing the other's plays. The two become friends through their friends
// panels and meet at a table the user creates; each is told when the other declines or leaves.
#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/app/tests/online_round_fixture.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/friends_entry.h>

#include <tarnwick/online/tests/recording_sink.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/tests/game_screen_access.h>

#include <buddyboard/friends_panel.h>
#include <services/backendlink/run_async.h>
#include <services/backendlink/tests/memory_tokens.h>
#include <services/buddyline/buddyline.h>
#include <services/livewire/presence_manager.h>
#include <testsupport/fakeserver/fake_table.h>
#include <testsupport/fakeserver/fake_world.h>
#include <widgetry/popup.h>
#include <widgetry/widget.h>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace tarnwick::online::testing {
namespace {

using Json = nlohmann::ordered_json;
using testsupport::FakeChannel;

// The second client's table: it records what it is asked to show and marks each opened turn.
class SecondClientSink : public RecordingSink {
 public:
  void open_turn(const TurnOpening& turn) override {
    RecordingSink::open_turn(turn);
    ++turns_opened;
  }
  int turns_opened = 0;
};

// What the second client's friends panel asks of its table.
struct SecondClientPanelHost : buddyboard::PanelHost {
  void create_table_for(const buddyboard::Json&) override {}
  void join_table(const std::string&) override {}
  void show_message(const QString&) override {}
  void remove_panel(buddyboard::FriendsPanel&) override {}
};

struct SecondClient {
  int user = 0;
  // The invitations the second client was shown.
  std::vector<TableInvite> invitations;
  backendlink::testing::MemoryTokens tokens;
  std::unique_ptr<backendlink::Backendlink> api;
  NamedTexts texts;
  SecondClientSink* sink = nullptr;
  std::unique_ptr<OnlineTable> table;
  std::unique_ptr<livewire::PresenceWebSocketManager> presence;
  int turns_answered = 0;

  ~SecondClient() {
    presence.reset();
    table.reset();
  }
};

class OnlineTwoClientsTest : public OnlineRoundFixture {
 protected:
  void TearDown() override { bo.reset(); }

  void start_second_client() {
    bo = std::make_unique<SecondClient>();
    bo->user = fake.add_account("bo@example.com", "secret", "Bo");
    const auto issued = fake.issue_tokens(bo->user);
    bo->tokens.set(issued.access, issued.refresh);
    bo->api = std::make_unique<backendlink::Backendlink>(
        fake.api_base_url(), bo->tokens, shell::app_state().service_host->shared_http(), "en");
    OnlineTableHooks hooks;
    hooks.api = [b = bo.get()] { return b->api.get(); };
    hooks.show_invitation = [b = bo.get()](const TableInvite& i) { b->invitations.push_back(i); };
    hooks.make_screen_sink = [b = bo.get()](OnlineTable&) {
      auto sink = std::make_unique<SecondClientSink>();
      b->sink = sink.get();
      return std::unique_ptr<OnlineTableSink>(std::move(sink));
    };
    bo->table = std::make_unique<OnlineTable>(std::move(hooks), bo->texts);
    livewire::PresenceOptions options;
    options.on_event = [b = bo.get()](const livewire::PresenceEvent& e) {
      b->table->on_presence_event(e);
    };
    bo->presence =
        std::make_unique<livewire::PresenceWebSocketManager>(*bo->api, "device-bo", options);
    bo->presence->start();
  }

  // The second client answers its turns as a client that keeps the rules.
  void answer_second_client() {
    if (!bo->sink || bo->sink->turns_opened == bo->turns_answered || !bo->table->state().turn)
      return;
    bo->turns_answered = bo->sink->turns_opened;
    testsupport::RoundKnowledge knowledge;
    for (const auto& f : tables->sent_to(bo->user, FakeChannel::table)) knowledge.learn(f.json());
    std::optional<Json> answer;
    for (const auto& f : tables->sent_to(bo->user, FakeChannel::presence)) {
      const std::string event = f.event();
      if (event == "card.bottom" || event == "anti_call.called" || event == "card.play")
        answer =
            testsupport::answer_for(f.json(), bo->table->state().my_seat_no->number(), knowledge);
    }
    ASSERT_TRUE(answer.has_value());
    if ((*answer)["type"] == "put_down_bottom") {
      bo->table->confirm_burial(testsupport::cards_from_json((*answer)["bottom_cards"]).value());
    } else {
      const auto cards = testsupport::cards_from_json((*answer)["cards_played"]).value();
      bo->table->confirm_play(cards);
      bo_plays.push_back(cards);
    }
  }

  bool pump_both(const std::function<bool()>& done) {
    return pump_until([&] {
      answer_second_client();
      return done();
    });
  }

  widgetry::Popup* open_popup() const {
    for (auto* p : app->window()->findChildren<widgetry::Popup*>())
      if (p->is_open()) return p;
    return nullptr;
  }

  // Mei hosts a table with Bo invited; true once Bo has the invitation.
  bool host_with_bo_invited() {
    table().enter(std::nullopt, true, {{std::to_string(bo->user), "Bo"}});
    return pump_both([&] {
      return !bo->invitations.empty() && table().state().table_id && !table().dispatcher().held();
    });
  }

  // Bo takes a seat at the user's table; true once each sees the other.
  bool bo_joins() {
    bo->table->enter(*table().state().table_id, false);
    return pump_both([&] {
      // Bo's channel has brought the table's listing: later events reach him.
      return bo->table->state().table_id == table().state().table_id &&
             multi_root()->model().message == "Bo joined the table." &&
             bo->table->state()
                 .table_seats[table().state().my_seat_no.value_or(online::ServerSeat(0)).index()] &&
             !bo->table->dispatcher().held();
    });
  }

  std::string message() const { return multi_root() ? multi_root()->model().message : ""; }

  // What the last step posted runs first, on the clock alone.
  void let_posted_run() {
    for (int turn = 0; turn < 20; ++turn) {
      clock.advance(0.05);
      QCoreApplication::processEvents();
    }
  }

  // A panel button, clicked as the user clicks it, past its debounce.
  void click(QWidget* button) {
    if (button == nullptr) {
      ADD_FAILURE() << "no such button";
      return;
    }
    let_posted_run();
    clock.advance(3);
    const QRect box = widgetry::box_geometry_of(button).translated(-button->pos());
    QTest::mouseClick(button, Qt::LeftButton, {}, box.center());
    let_posted_run();
  }

  // The user's friends panel, opened from the single-player table's friends button.
  buddyboard::FriendsPanel* open_user_panel() {
    auto* button = app->single_player_table().findChild<QWidget*>(QStringLiteral("friend_button"));
    if (button == nullptr) return nullptr;
    button->setEnabled(true);  // as the sign-in's account controls leave it
    click(button);
    clock.advance(dashboard::FRIENDS_PANEL_DELAY);
    const auto panels = app::open_friends_panels();
    return panels.empty() ? nullptr : panels.back();
  }

  std::unique_ptr<SecondClient> bo;
  std::vector<rulewright::Cards> bo_plays;
};

buddyboard::FriendRow* row_of(const buddyboard::FriendsPanel& panel, buddyboard::RowKind kind,
                              const std::string& nickname) {
  for (buddyboard::FriendRow* row : panel.friend_rows())
    if (row->kind() == kind && row->nickname() == nickname) return row;
  return nullptr;
}

TEST_F(OnlineTwoClientsTest, AnInvitedUserJoinsThroughThePopupAndBothPlayARound) {
  start_online(waiting_table_options(19));
  start_second_client();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 2, std::chrono::seconds(10)));

  bo->table->enter(std::nullopt, true, {{std::to_string(account), "Mei"}});
  ASSERT_TRUE(pump_both([&] { return open_popup() != nullptr; }));
  widgetry::Popup* invitation = open_popup();
  auto* join = invitation->findChild<QWidget*>(QStringLiteral("button_ok"));
  ASSERT_NE(join, nullptr);
  QTest::mouseClick(join, Qt::LeftButton, {}, join->rect().center());

  // Both sit at the table: the user as a guest in seat 1, each seeing the other's name.
  ASSERT_TRUE(pump_both([&] {
    return table().state().table_id == bo->table->state().table_id &&
           table().state().table_seats[0] && table().state().table_seats[0]->user_id &&
           !table().dispatcher().held();
  }));
  EXPECT_EQ(app->sm->current(), QStringLiteral("multi_player"));
  EXPECT_FALSE(table().state().is_table_host);
  EXPECT_EQ(table().state().my_seat_no, online::ServerSeat(1));
  EXPECT_EQ(table().state().table_seats[0]->nickname, "Bo");

  bo->table->channel()->start_game();
  // The host's start button comes back at the table's end (it was on from the entry too).
  const auto ended_for_bo = [&] {
    const auto& calls = bo->sink->calls;
    return std::count(calls.begin(), calls.end(), "set_control start on") >= 2;
  };
  ASSERT_TRUE(pump_both([&] { return round_over_for_user() && ended_for_bo(); }));
  // The user saw every play of the second client in its trick box, and the other way round:
  // the second client's table showed the user's plays, as the user sent them, in player 1's box
  // (the user sits in the seat after the second client's).
  // A play as a sorted list of its cards: the server may order a play's cards its own way.
  const auto play_of = [](std::string cards) {
    std::istringstream in(cards);
    std::vector<std::string> out{std::istream_iterator<std::string>(in), {}};
    std::sort(out.begin(), out.end());
    std::string joined;
    for (const auto& card : out) joined += card + " ";
    return joined;
  };
  std::vector<std::string> seen_by_bo;
  for (const std::string& call : bo->sink->calls)
    if (call.starts_with("show_play 1 ")) seen_by_bo.push_back(play_of(call.substr(12)));
  std::vector<std::string> sent;
  for (const std::string& text : expected) {
    const Json frame = Json::parse(text);
    if (frame["type"] == "play_cards")
      sent.push_back(
          play_of(cards_text(testsupport::cards_from_json(frame["cards_played"]).value())));
  }
  EXPECT_GT(sent.size(), 8u);
  EXPECT_EQ(seen_by_bo, sent);

  std::size_t theirs_delivered = 0;
  for (const auto& f : tables->sent_to(account, FakeChannel::table))
    if (f.event() == "card.played" && f.json().value("player", -1) == 0) ++theirs_delivered;
  EXPECT_EQ(theirs_delivered, bo_plays.size());
  EXPECT_FALSE(log.contains("Ignored the table event"));
  EXPECT_EQ(frames_from_user().size(), expected.size() + 1);  // and the state request
}

TEST_F(OnlineTwoClientsTest, TheHostIsToldOfADeclineAndEachIsToldWhoLeft) {
  start_online(waiting_table_options(19));
  start_second_client();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 2, std::chrono::seconds(10)));
  ASSERT_TRUE(host_with_bo_invited());

  // Bo says no, as the invitation popup's decline does: the host hears of it.
  const TableInvite invite = bo->invitations.back();
  const nlohmann::json host_id =
      invite.host_id ? nlohmann::json(*invite.host_id) : nlohmann::json();
  backendlink::run_async(
      [api = bo->api.get(), invite, host_id] {
        return api->decline_game_table(invite.table_id, host_id, "Bo");
      },
      [](nlohmann::json) {});
  ASSERT_TRUE(pump_both([&] { return message() == "Bo chooses not to join this time."; }))
      << message();

  // A guest who leaves is named to the host; a host who leaves, to the guest.
  ASSERT_TRUE(bo_joins());
  bo->table->leave();
  ASSERT_TRUE(pump_both([&] { return message() == "Bo left the table."; })) << message();
  ASSERT_TRUE(bo_joins());
  bo->sink->calls.clear();
  table().leave();
  ASSERT_TRUE(pump_both([&] {
    const auto& calls = bo->sink->calls;
    return std::find(calls.begin(), calls.end(),
                     "set_message Mei left the table. You become the table manager.") !=
           calls.end();
  }));
}

TEST_F(OnlineTwoClientsTest, TwoUsersBecomeFriendsThroughTheirPanelsAndMeetAtATable) {
  app_hooks.add_account_commands = [](screens::TableHandlers& h, const table::ShownTable& shown) {
    dashboard::DashboardHooks hooks;
    hooks.make_friends_panel = app::make_friends_panel;
    hooks.shown_table = &shown;
    dashboard::add_dashboard_commands(h, shell::app_state(), hooks);
  };
  start_online(waiting_table_options(19));
  start_second_client();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 2, std::chrono::seconds(10)));

  // Mei asks Bo by e-mail through her panel.
  buddyboard::FriendsPanel* mine = open_user_panel();
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(pump_both([&] { return mine->waiting_calls() == 0; }));
  mine->email_input->setText(QStringLiteral("bo@example.com"));
  click(mine->btn_send);
  ASSERT_TRUE(pump_both([&] {
    return mine->waiting_calls() == 0 && row_of(*mine, buddyboard::RowKind::outbox, "Bo");
  }));

  // Bo finds the request in his own panel and accepts it.
  SecondClientPanelHost bo_host;
  buddyboard::FriendsPanel theirs(std::make_shared<buddyline::Buddyline>(*bo->api), bo_host);
  theirs.resize(800, 600);
  theirs.show();
  ASSERT_TRUE(pump_both([&] {
    return theirs.waiting_calls() == 0 && row_of(theirs, buddyboard::RowKind::inbox, "Mei");
  }));
  click(row_of(theirs, buddyboard::RowKind::inbox, "Mei")->btn_accept);  // found just above
  ASSERT_TRUE(pump_both([&] {
    return theirs.waiting_calls() == 0 && row_of(theirs, buddyboard::RowKind::friend_row, "Mei");
  }));

  // Mei sees her new friend, picks him to play together and creates the table.
  click(mine->btn_refresh);
  ASSERT_TRUE(pump_both([&] {
    return mine->waiting_calls() == 0 && row_of(*mine, buddyboard::RowKind::friend_row, "Bo") &&
           !row_of(*mine, buddyboard::RowKind::outbox, "Bo");
  }));
  click(row_of(*mine, buddyboard::RowKind::friend_row, "Bo")->ckb_together);
  click(mine->btn_create_table);
  ASSERT_TRUE(pump_both([&] {
    return !bo->invitations.empty() && table().state().table_id && table().state().is_table_host;
  }));
  EXPECT_EQ(bo->invitations.back().table_id, *table().state().table_id);

  // Bo's panel offers the table his friend created; he takes the invitation.
  click(theirs.btn_refresh);
  ASSERT_TRUE(pump_both([&] { return theirs.waiting_calls() == 0; }));
  click(theirs.btn_select_table);
  ASSERT_EQ(theirs.table_rows().size(), 1u);
  ASSERT_TRUE(bo_joins());
  EXPECT_EQ(bo->table->state().table_seats[0]->nickname, "Mei");
  EXPECT_FALSE(bo->table->state().is_table_host);
}

// At every table, whichever seats the two take, Bo's seat shows Bo: his own picture, or, where
// his profile has none the table can show, the picture of a new player, never a computer
// player's.
TEST_F(OnlineTwoClientsTest, EachPlayersSeatShowsTheirOwnPictureAtEveryTable) {
  start_online(waiting_table_options(19));
  start_second_client();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 2, std::chrono::seconds(10)));
  const std::string web = fake.base_url() + "/media/avatars/bo.png";
  const std::string person = "avatars/avatar_47.png";
  struct Case {
    std::string avatar;
    std::string shown;  // the end of the seat's picture
  };
  for (const Case& c : {Case{"avatar_05.png", "avatars/avatar_05.png"}, Case{"", person},
                        Case{"avatars/7.png", person}, Case{web, web}}) {
    SCOPED_TRACE("avatar \"" + c.avatar + "\"");
    fake.with_world(
        [&](testsupport::FakeWorld& w) { w.account(bo->user)->profile["avatar"] = c.avatar; });
    const auto bo_seat_shows = [&](int player_no) {
      const auto n = static_cast<std::size_t>(player_no);
      const table::SeatModel& seat = multi_root()->model().seats[n];
      EXPECT_EQ(seat.nickname, "Bo");
      EXPECT_TRUE(seat.avatar_picture.ends_with(c.shown)) << seat.avatar_picture;
      // A web picture that cannot be had gives way to the new player's one too.
      EXPECT_TRUE(table::testing::widgets_of(multi_root())
                      .player_img[n]
                      ->fallback_source()
                      .endsWith(QString::fromStdString(person)));
    };
    // Mei's table, Bo her guest in the seat after hers.
    table().enter(std::nullopt, true);
    ASSERT_TRUE(
        pump_both([&] { return table().state().table_id && !table().dispatcher().held(); }));
    ASSERT_TRUE(bo_joins());
    bo_seat_shows(1);
    table().leave();
    bo->table->leave();
    // Bo's table, Mei his guest: Bo sits in the seat before hers.
    bo->table->enter(std::nullopt, true);
    ASSERT_TRUE(
        pump_both([&] { return bo->table->state().table_id && !bo->table->dispatcher().held(); }));
    table().enter(*bo->table->state().table_id, false);
    ASSERT_TRUE(pump_both([&] {
      return table().state().table_id == bo->table->state().table_id &&
             !table().dispatcher().held() && table().state().table_seats[0] &&
             multi_root()->model().seats[3].nickname == "Bo";
    }));
    bo_seat_shows(3);
    table().leave();
    bo->table->leave();
    ASSERT_TRUE(pump_both([&] { return app->sm->current() == QStringLiteral("single_player"); }));
  }
}

}  // namespace
}  // namespace tarnwick::online::testing
