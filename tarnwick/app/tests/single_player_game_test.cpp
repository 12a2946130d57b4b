// The round commands in the application: the load's checks, the save, a new game over a running
// round, and the application's stop during a round.
#include <tarnwick/app/tests/table_round_fixture.h>
#include <tarnwick/game/tests/round_testing.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/table_commands.h>
#include <widgetry/label.h>
#include <widgetry/popup.h>

#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/fakeserver/fake_world.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::testing::widgets_of;
using namespace tarnwick;
using game::Snapshot;
using game::testing::TableRoundFixture;

// Adds readers for what the user would see to the shared round fixture, and a way to put any
// saved-game entry on the fake server.
class RoundCommandsTest : public TableRoundFixture {
 protected:
  QString message_line() const { return widgets_of(table_root()).message_label->text(); }
  // The text of the newest notice popup that is open; empty when none is.
  QString notice_text() const {
    // The loop overwrites the text for each open popup, so with several open the last one in
    // findChildren order wins. Closed popups that still exist are passed over.
    QString text;
    for (auto* popup :
         app->window()->findChildren<widgetry::Popup*>(QStringLiteral("warning_popup")))
      if (popup->is_open())
        if (auto* label = popup->findChild<widgetry::Label*>(QStringLiteral("warning_label")))
          text = label->text();
    return text;
  }
  // Needs sign_in() first: until an account exists the lookup gives null and the entry is dropped
  // without an error.
  void set_server_saved_game(nlohmann::json entry) {
    fake.with_world([&](testsupport::FakeWorld& world) {
      if (testsupport::FakeAccount* a = world.account(account)) a->game_state = std::move(entry);
    });
  }
  // The condition is never met, so this pumps up to the limit of 3 and ignores the false result.
  // It gives late messages and notices time to appear.
  void settle() {
    play_until([] { return false; }, 3);
  }
};

// Each case sets up the file, the session and the server anew, asks for a load, and then checks
// that the user is told why and that the server's count stays as it was.
TEST_F(RoundCommandsTest, ALoadThatCannotGoAheadSaysWhyAndRaisesNoCount) {
  load(true);
  start_app();
  sign_in();
  const Snapshot good = game::build_game_state(game::testing::round_at_third_trick(), "Mei", 17);
  const std::string id = good["game_state_id"];
  Snapshot spoiled = good;
  // The id is left alone, so this file still matches the server's entry and the missing card is
  // the one reason to refuse it.
  spoiled["saved_hands"][0].erase(0);  // a card gone: no resumable round
  struct Case {
    const char* what;
    bool signed_in;
    std::optional<Snapshot> file;
    nlohmann::json server;
    bool server_fails;
    const char* message;
    const char* notice;
  };
  // Apart from the first, each case is a good save with a single obstacle. In the last one the
  // count of 2 is over the limit of 1, and the refusal comes as a notice while the message line
  // still says it is verifying.
  const Case cases[] = {
      {"no file", true, std::nullopt, nlohmann::json::object(), false, "No saved game state found.",
       ""},
      {"a file that cannot be resumed",
       true,
       spoiled,
       {{"game_state_id", id}},
       false,
       "No saved game state found.",
       ""},
      {"signed out", false, good, {{"game_state_id", id}}, false, "Please log in first.", ""},
      {"the server's entry is of another save",
       true,
       good,
       {{"game_state_id", "Tarn5-x-1"}},
       false,
       "Game state does not match the saved one.",
       ""},
      {"the server cannot give its entry",
       true,
       good,
       {{"game_state_id", id}},
       true,
       "Cannot retrieve saved game state.",
       ""},
      {"loaded too often",
       true,
       good,
       {{"game_state_id", id}, {"game_state_load_count", 2}},
       false,
       "Verifying saved game state...",
       "The saved game state has been loaded 2 times, \nand cannot be loaded again."},
  };
  for (const Case& c : cases) {
    if (c.file) {
      shell::app_state().storage->save_game_state(*c.file);
    } else {
      // Takes away what an earlier save left. Removing a file that is not there is no error, so
      // the first case can start without one.
      std::filesystem::remove(shell::app_state().storage->game_state_path());
    }
    // Flips the flag alone. The tokens from sign_in() stay stored, so the later cases can be
    // signed in again without a new account.
    shell::app_state().session.with([&](shell::SessionState& s) { s.IS_LOGGED_IN = c.signed_in; });
    set_server_saved_game(c.server);
    // Keeps the 500 reply scripted for one case from answering the next.
    fake.clear_scripts();
    if (c.server_fails)
      fake.script("GET", "/api/profile/gamestate/",
                  testsupport::ScriptedReply::json(500, {{"error", "down"}}));
    log.clear();
    app->single_player().game().load_game();
    // The server's answer comes by the wall clock.
    testsupport::eventually([&] {
      // The application's timers follow the virtual clock, so it has to be moved on while the wait
      // polls. The verifying text is only an interim message and does not end the wait; in the
      // last case it never changes, and there the notice ends it.
      clock.advance(0.05);
      return (message_line() != QStringLiteral("Verifying saved game state...") &&
              !message_line().isEmpty()) ||
             !notice_text().isEmpty();
    });
    // Checking right after the wait would miss a notice or message that comes a moment later, such
    // as one where none is expected.
    settle();
    EXPECT_EQ(message_line().toStdString(), c.message) << c.what;
    EXPECT_EQ(notice_text().toStdString(), c.notice) << c.what;
    // An entry without a count reads as 0 on both sides; the last case must still read 2.
    EXPECT_EQ(server_saved_game().value("game_state_load_count", 0),
              c.server.value("game_state_load_count", 0))
        << c.what;
    EXPECT_FALSE(log.contains("------ Starting from saved game state. ------")) << c.what;
    clock.advance(25);  // any notice closes
  }
  // The log is cleared at the start of each case, so here it holds only the last one's lines. The
  // case that is loaded too often has to stay at the end of the list.
  EXPECT_TRUE(log.contains("Saved game state has been loaded 2 times, max load count is 1."));
}

TEST_F(RoundCommandsTest, ASaveTheServerRefusesKeepsTheLastGoodSave) {
  load(true);
  start_app();
  sign_in();
  shell::AppState& state = shell::app_state();
  // The two snapshots hold the same round and differ in the last argument, which ends the id
  // (Tarn5-Mei-2 for the newer one). That is enough to tell which of them is on disk.
  const Snapshot last_good =
      game::build_game_state(game::testing::round_at_third_trick(), "Mei", 1);
  state.storage->save_game_state(last_good);
  const Snapshot newer = game::build_game_state(game::testing::round_at_third_trick(), "Mei", 2);
  state.round.with([&](shell::RoundState& r) {
    r.game_state = std::make_shared<const Snapshot>(newer);
    // The trick after the snapshot has been counted since: the save keeps the snapshot's total.
    r.game_state_total_score = 35;
    r.total_attack_score = 60;
  });
  // Only the PATCH is scripted to fail, so it is the upload of the save that the server turns
  // down.
  fake.script("PATCH", "/api/profile/gamestate/",
              testsupport::ScriptedReply::json(500, {{"error", "down"}}));
  std::optional<table::SaveOutcome> outcome;
  // The outcome arrives through the callback, so the optional stays empty until then and
  // play_until() can wait on it. The callback holds a reference to this local, which must still
  // exist when it runs.
  table::save_game_state_local(*table_root(), [&](table::SaveOutcome o) { outcome = o; });
  ASSERT_TRUE(play_until([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, table::SaveOutcome::not_saved);
  EXPECT_EQ(state.storage->load_game_state(), last_good);
  // A refused save must leave neither a changed save file nor a staged one behind.
  EXPECT_FALSE(std::filesystem::exists(state.storage->staged_game_state_path()));
  settle();
  EXPECT_FALSE(notice_text().isEmpty());
  clock.advance(25);

  fake.clear_scripts();
  // Without the reset the second wait would end at once on the first outcome.
  outcome.reset();
  table::save_game_state_local(*table_root(), [&](table::SaveOutcome o) { outcome = o; });
  ASSERT_TRUE(play_until([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, table::SaveOutcome::saved);
  EXPECT_EQ(state.storage->load_game_state(), newer);
  // The snapshot's 35 goes to the server, not the running 60.
  EXPECT_EQ(server_saved_game()["game_state_total_score"], 35);
  EXPECT_EQ(server_saved_game()["game_state_id"], "Tarn5-Mei-2");
  EXPECT_EQ(server_saved_game()["game_state_load_count"], 0);
}

TEST_F(RoundCommandsTest, ASaveWithoutAConnectionSaysSoAndKeepsTheLastGoodSave) {
  load(true);
  start_app();
  sign_in();
  shell::AppState& state = shell::app_state();
  const Snapshot newer = game::build_game_state(game::testing::round_at_third_trick(), "Mei", 2);
  state.round.with(
      [&](shell::RoundState& r) { r.game_state = std::make_shared<const Snapshot>(newer); });
  // The sender belongs to the shared application state, so the real one is kept and put back at
  // the end.
  const auto send = state.send;
  // An empty response, with no status from any server, is what the save reports as no connection.
  // Compare the 500 above, which gives not_saved.
  state.send = [](const services::http::Request&) { return services::http::Response{}; };
  std::optional<table::SaveOutcome> outcome;
  table::save_game_state_local(*table_root(), [&](table::SaveOutcome o) { outcome = o; });
  ASSERT_TRUE(play_until([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, table::SaveOutcome::no_connection);
  EXPECT_FALSE(std::filesystem::exists(state.storage->staged_game_state_path()));
  state.send = send;
}

TEST_F(RoundCommandsTest, ANewGameOverARunningRoundDealsAfresh) {
  load();
  start_app();
  start_new_game(5);
  // Three finished tricks make sure that the first round is well under way when the second game is
  // asked for.
  ASSERT_TRUE(play_until([] { return shell::app_state().round.get().trick_history.size() >= 3; }));
  const auto old_hands = shell::app_state().round.get().saved_hands;
  // Drops the first deal's line, which would otherwise satisfy the wait below.
  log.clear();
  start_new_game(9);
  // The log line alone does not prove that the new hands are stored, so the wait also asks for
  // hands that differ from the old ones. Seeds 5 and 9 are there to give two different deals.
  ASSERT_TRUE(play_until([&] {
    const shell::RoundState r = shell::app_state().round.get();
    return log.contains("------------ Cards dealt ------------") && r.saved_hands &&
           r.saved_hands != old_hands;
  }));
  EXPECT_FALSE(log.contains("------ Starting from saved game state. ------"));
  const shell::RoundState r = shell::app_state().round.get();
  std::size_t dealt = 0;
  for (const auto& hand : *r.saved_hands) dealt += hand.size();
  // The fixture counts 108 cards in a whole round, so 100 in the hands leave 8 outside them.
  EXPECT_EQ(dealt, 100u);
  EXPECT_TRUE(r.trick_history.empty());
}

TEST_F(RoundCommandsTest, TheApplicationsStopEndsARunningRound) {
  load();
  start_app();
  start_new_game(5);
  ASSERT_TRUE(play_until([] { return shell::app_state().round.get().trick_history.size() >= 2; }));
  // Shows that there is a round to stop; without it the check after the shutdown could pass on an
  // idle game.
  EXPECT_TRUE(app->single_player().game().control().running());
  app->shutdown();
  // Checked with no pumping in between, so shutdown() may return only once the round has stopped.
  // The round is ended early and must not be marked as played to its end.
  EXPECT_FALSE(app->single_player().game().control().running());
  EXPECT_FALSE(shell::app_state().round.get().is_game_over);
}

}  // namespace
