// The friends panel opened from the table's friends button, against the fake game server: the
// panel over the table with the application's look, its table actions reaching the table's
// callbacks, and a friend's presence forwarded to the panels open.
#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/dashboard/tests/dashboard_fixture.h>
#include <tarnwick/online/online_table.h>
#include <tarnwick/table/table_hooks.h>
#include <testsupport/fakeserver/fake_world.h>
#include <widgetry/font_family.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::app {
namespace {

using buddyboard::FriendsPanel;
using buddyboard::Json;

// Gives each key and suit back unchanged, so a message looked up here shows as its own key and the
// join test can compare plain text.
class EnglishTexts : public online::OnlineTexts {
 public:
  bool chinese() const override { return false; }
  std::string text(const std::string& key) const override { return key; }
  std::string suit_name(const std::string& suit) const override { return suit; }
};

// One call of on_enter_table as it came in; the tests count these records to see whether a table
// was entered, and how.
struct Entered {
  std::optional<std::string> table_id;
  bool is_host = false;
  nlohmann::json together_list;
};

// The panel maker goes into the hooks before the table is shown with them. The table's callbacks
// stay in a member, so that a test can change one and call set_hooks again.
class FriendsWiringTest : public dashboard::testing::DashboardTest {
 protected:
  FriendsWiringTest() {
    sign_in();
    app().settings.with([](shell::Settings& s) { s.params.set_nickname("Mei"); });
    // Three friends, Di without an online mark, and one open table, 41, hosted by Bo. open_panel
    // waits for exactly three rows, so a change to this list must change that number too.
    server.with_world([](testsupport::FakeWorld& w) {
      w.friends_answer = {{"friends",
                           {{{"id", 2}, {"nickname", "Bo"}, {"online", true}},
                            {{"id", 3}, {"nickname", "Cy"}, {"online", true}},
                            {{"id", 4}, {"nickname", "Di"}}}},
                          {"table_available", {{"41", {{"host_id", 2}, {"host_nickname", "Bo"}}}}}};
    });
    hooks.make_friends_panel = make_friends_panel;
    show_table_with_hooks();
    table_hooks.on_enter_table = [this](std::optional<std::string> id, bool is_host,
                                        const nlohmann::json& together) {
      entered.push_back({std::move(id), is_host, together});
    };
    root().set_hooks(table_hooks);
  }
  ~FriendsWiringTest() override {
    // Panels a test leaves open are deleted while the base fixture still stands: this body runs
    // before the base's destructor.
    for (FriendsPanel* panel : open_friends_panels()) delete panel;
  }

  // The table's friends button, as a signed-in user finds it, then the panel's first listing.
  FriendsPanel* open_panel() {
    auto* button = root().findChild<QWidget*>(QStringLiteral("friend_button"));
    EXPECT_NE(button, nullptr);
    if (button == nullptr) return nullptr;
    button->setEnabled(true);  // as the sign-in's account controls leave it
    // Counted before the tap, so that a panel already open is not taken for the new one: with one
    // before, exactly two must follow.
    const std::size_t before = open_friends_panels().size();
    clock.advance(3);  // past the button's debounce
    tap(button);
    clock.advance(dashboard::FRIENDS_PANEL_DELAY);
    settle();
    const auto panels = open_friends_panels();
    if (panels.size() != before + 1) {
      ADD_FAILURE() << "no new panel";
      return nullptr;
    }
    FriendsPanel* panel = panels.back();
    // Both conditions are needed: with no rows yet, zero waiting calls could also mean that the
    // listing has not begun. ASSERT macros cannot be used in a method that returns a value, so a
    // missing panel comes back as null for the caller to check.
    EXPECT_TRUE(settle_until(
        [panel] { return panel->waiting_calls() == 0 && panel->friend_rows().size() == 3; }));
    return panel;
  }

  void click(QWidget* w) {
    tap(w);
    settle();
  }

  std::vector<Entered> entered;
  table::TableHooks table_hooks;
};

TEST_F(FriendsWiringTest, TheFriendsButtonLaysThePanelOverTheTable) {
  FriendsPanel* panel = open_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parentWidget(), &root());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->language(), "ENG");
  EXPECT_EQ(panel->theme().bg_color, (widgetry::Rgba{0.06, 0.07, 0.09, 1}));
  EXPECT_EQ(panel->theme().list_ratio, 0.85);
  EXPECT_EQ(panel->theme().font_sp, table::table_sizes().font_size);
  EXPECT_EQ(panel->info_label->font_name(), widgetry::default_font_family());
  EXPECT_EQ(panel->friend_rows()[0]->name_label->text(), "Bo");
  EXPECT_EQ(panel->info(), "Loaded 3 records");
  // The listing went out with the signed-in user's token.
  ASSERT_FALSE(server.requests_to("/api/friends/").empty());

  click(panel->btn_close);
  EXPECT_EQ(message(), "Friends panel closed.");
  EXPECT_TRUE(open_friends_panels().empty());
  // Closing takes the panel off the open list first; the widget itself is looked for after another
  // settle, which gives a deferred deletion its turn.
  settle();
  EXPECT_EQ(root().findChild<FriendsPanel*>(), nullptr);
}

TEST_F(FriendsWiringTest, PlayTogetherCreatesATableForTheTickedFriends) {
  FriendsPanel* panel = open_panel();
  ASSERT_NE(panel, nullptr);
  // Ticked in reverse, Di (4) and then Bo (2): the expected object is keyed by id, so the order of
  // the ticks does not show in it, and the unticked Cy (3) must be absent.
  click(panel->friend_rows()[2]->ckb_together);
  click(panel->friend_rows()[0]->ckb_together);
  click(panel->btn_create_table);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].table_id, std::nullopt);
  EXPECT_TRUE(entered[0].is_host);
  EXPECT_EQ(entered[0].together_list, nlohmann::json({{"2", "Bo"}, {"4", "Di"}}));
  settle();
  EXPECT_EQ(root().findChild<FriendsPanel*>(), nullptr);
}

TEST_F(FriendsWiringTest, JoiningAnOpenTableAsksTheServerThroughTheTable) {
  // The online table asks the server and tells the answer on the table's message line.
  EnglishTexts texts;
  online::OnlineTableHooks online_hooks;
  online_hooks.api = [this] { return app().api_client; };
  online_hooks.show_message = [this](const std::string& text) { root().set_message(text); };
  auto online_table = std::make_unique<online::OnlineTable>(std::move(online_hooks), texts);
  table_hooks.on_join_requested = [&](const std::string& id) {
    online_table->ask_to_join(id, "Mei");
  };
  // The constructor handed the hooks over before the join callback was set, so they are handed
  // over again ahead of the panel's opening.
  root().set_hooks(table_hooks);
  FriendsPanel* panel = open_panel();
  ASSERT_NE(panel, nullptr);
  click(panel->btn_select_table);
  ASSERT_EQ(panel->table_rows().size(), 1u);
  click(panel->table_rows()[0]->btn_join_table);
  ASSERT_TRUE(
      settle_until([this] { return !server.requests_to("/api/table/request-join/41/").empty(); }));
  EXPECT_EQ(Json::parse(server.requests_to("/api/table/request-join/41/")[0].body),
            Json({{"nickname", "Mei"}}));
  // The table's message line gives the server's answer.
  ASSERT_TRUE(settle_until([this] { return message().startsWith("Request submitted"); }))
      << message().toStdString();
  EXPECT_EQ(message().toStdString(),
            "Request submitted successfully, waiting for table host to respond ...");
  // Asking to join is not entering: on_enter_table stays uncalled while the host has yet to
  // respond, though the panel has closed.
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(open_friends_panels().empty());
}

}  // namespace
}  // namespace tarnwick::app
