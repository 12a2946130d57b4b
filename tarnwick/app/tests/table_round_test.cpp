// Whole rounds through the application and the real table offscreen, under the virtual clock: the
// user's seat buries through the table's handler and plays on auto play.
#include <tarnwick/app/tests/table_round_fixture.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/game/single_player_game.h>
#include <tarnwick/game/tests/round_decks.h>
#include <tarnwick/game/tests/round_testing.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/table/table_commands.h>
#include <testsupport/fakeserver/fake_world.h>

#include <tarnwick/table/tests/game_screen_access.h>
#include <widgetry/rounded_button.h>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::testing::widgets_of;
using namespace tarnwick;
using game::testing::TableRoundFixture;

// Plays real rounds on the offscreen table and compares what the user sees with what the rules
// say. A test loads the state, starts the application, then lets play_until move the virtual clock
// until a condition holds. The results are read from three places: the process-wide
// shell::app_state(), the table's widgets through widgets_of, and the records popup. load() comes
// before start_app(), and app_hooks must be filled before start_app(), which makes the application
// with them. The tests cover the records at a round's end, saving and loading, a stop in each
// phase, a refusing server and the closing of popups.
class TableRoundTest : public TableRoundFixture {};

// A deal a computer seat calls, and one in which nobody calls and the user is made host (and
// buries through the table).
class WholeRoundTest : public TableRoundFixture, public ::testing::WithParamInterface<bool> {};

// The expected records are computed from the final round state as if from a fresh record, so the
// comparisons hold only because this is the first round after load().
TEST_P(WholeRoundTest, AWholeRoundEndsWithTheRecordsTheRulesGive) {
  const bool user_hosts = GetParam();
  // The deal is searched for, not hard-coded. With user_hosts true a deck qualifies when no
  // computer seat calls and the host falls to seat 0, the user; with false, any computer call is
  // enough.
  const std::uint64_t seed = game::testing::find_seed([&](const rulewright::Cards& deck) {
    const auto call = game::testing::first_computer_call(deck);
    return user_hosts ? !call && game::testing::host_of(deck) == 0 : call.has_value();
  });
  load();
  start_app();
  start_new_game(seed);
  // Waiting for the thread's end, not just for the game-over flag, means the round no longer
  // changes the state while it is read below.
  ASSERT_TRUE(play_until([&] { return round_over(); }));
  expect_a_whole_round();
  const shell::RoundState r = shell::app_state().round.get();
  const Expected expected = expected_records(r);
  dashboard::RecordsPopup* popup = app->records_popups().last();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->is_open());
  EXPECT_EQ(popup->title(),
            expected.won ? QStringLiteral("Congratulations!") : QStringLiteral("Oh no!"));
  table::GameScreen& root = *table_root();
  EXPECT_EQ(widgets_of(root).win_value_label->text(),
            QString::number(expected.records.total_winning_rounds));
  EXPECT_EQ(widgets_of(root).lose_value_label->text(),
            QString::number(expected.records.total_losing_rounds));
  EXPECT_EQ(widgets_of(root).best_value_label->text(),
            QString::number(expected.records.best_winning_score));
  EXPECT_EQ(widgets_of(root).worst_value_label->text(),
            QString::number(expected.records.worst_losing_score));
  EXPECT_EQ(shell::app_state().player_records.get(), expected.records);
  EXPECT_TRUE(widgets_of(root).login_button->isEnabled());
  // The popup closes itself; the borrowed widgets go back to the table.
  const QPointer<dashboard::RecordsPopup> shown(popup);
  // Six seconds outlast the popup's own 5 s timer, so no button has to be pressed.
  clock.advance(6);
  QCoreApplication::processEvents();
  // A closed popup may already be deleted, which turns the QPointer null; both a null pointer and
  // a popup that is no longer open count as closed.
  const dashboard::RecordsPopup* after = shown.data();
  EXPECT_TRUE(after == nullptr || !after->is_open());
  // Qt deletes children with their parent, so a label still parented to the popup would vanish
  // from the table along with it.
  EXPECT_EQ(widgets_of(root).win_value_label->parentWidget(), &root);
  // Confirms that the seed led to the intended case: seat 0 hosts exactly when the parameter is
  // true.
  EXPECT_EQ(r.host_player == 0, user_hosts);
}

INSTANTIATE_TEST_SUITE_P(Hosts, WholeRoundTest, ::testing::Bool());

// Offline: the records popup opens on this round's records, its experience in whole numbers, and
// the sign-in reminder and the sign-in popup come only once it has closed.
TEST_F(TableRoundTest, TheRecordsPopupOpensOnTheRoundsRecordsAndTheReminderWaitsForIt) {
  // The sign-in popup as the login button opens it, seen here.
  int signin_opened = 0;
  bool signin_over_records = false;
  // Declared empty because it needs the table, which exists only after start_app(), while the hook
  // must be set before. The hook captures it by reference and so sees the function assigned later;
  // calling it while still empty would throw.
  std::function<bool(const char*)> open_named;
  app_hooks.open_login_popup = [&] {
    ++signin_opened;
    signin_over_records = signin_over_records || open_named("records_popup");
  };
  load();
  start_app();
  // One below the threshold, so that the single round played here is the one that brings the
  // reminder.
  shell::app_state().session.with([](shell::SessionState& s) {
    s.register_reminder_count = shell::REGISTER_REMINDER_ROUNDS - 1;
  });
  table::GameScreen& root = *table_root();
  // Searches from the window, so a popup need not be a child of the table to be found. is_open()
  // is checked as well, since a closed popup can remain in the widget tree until it is deleted.
  open_named = [&root](const char* name) {
    for (auto* p : root.window()->findChildren<widgetry::Popup*>())
      if (p->objectName() == QLatin1String(name) && p->is_open()) return true;
    return false;
  };
  start_new_game(5);
  std::optional<std::array<QString, 3>> first_seen;
  bool reminder_over_records = false;
  // The condition doubles as a probe. It runs again and again while the clock moves, so it catches
  // the labels as they are when the popup is first seen open, and records for good any moment in
  // which the reminder lies over it. Checking only after the round would miss both.
  ASSERT_TRUE(play_until([&] {
    const bool records = open_named("records_popup");
    if (records && !first_seen)
      first_seen = {widgets_of(root).win_value_label->text(),
                    widgets_of(root).lose_value_label->text(),
                    widgets_of(root).exp_progress_bar->text()};
    if (records && open_named("warning_popup")) reminder_over_records = true;
    return round_over();
  }));
  const Expected expected = expected_records(shell::app_state().round.get());
  ASSERT_TRUE(first_seen);
  EXPECT_EQ((*first_seen)[0], QString::number(expected.records.total_winning_rounds));
  EXPECT_EQ((*first_seen)[1], QString::number(expected.records.total_losing_rounds));
  // The bar's text is current over next level: 30 of 100 would read "30/100", with no decimals.
  EXPECT_EQ((*first_seen)[2], QStringLiteral("%1/%2")
                                  .arg(expected.records.current_exp)
                                  .arg(expected.records.next_level_exp));
  EXPECT_FALSE(reminder_over_records);
  // By the time the round's thread has ended the popup is closed again, so the reminder awaited
  // next cannot overlap it.
  EXPECT_FALSE(open_named("records_popup"));
  clock.advance(0.5);
  QCoreApplication::processEvents();
  EXPECT_TRUE(open_named("warning_popup"));
  // Nobody answers the reminder; within these six seconds the sign-in popup must have been asked
  // for exactly once through the hook.
  clock.advance(6);
  QCoreApplication::processEvents();
  EXPECT_EQ(signin_opened, 1);
  EXPECT_FALSE(signin_over_records);
}

TEST_F(TableRoundTest, ASavedRoundIsLoadedAfreshAndFinishedWithTheSameCards) {
  load(true);
  start_app();
  sign_in();
  start_new_game();
  // Waits on the JSON game_state instead of the live trick history. It may be absent early in the
  // round, so its presence is tested before at() is called.
  ASSERT_TRUE(play_until([&] {
    const shell::RoundState r = shell::app_state().round.get();
    return r.game_state && r.game_state->at("trick_history").size() == 4;
  }));
  std::optional<table::SaveOutcome> saved;
  // The outcome arrives through a callback, so the clock is driven until it is set. The optional
  // is captured by reference and has to outlive the call.
  table::save_game_state_local(*table_root(), [&](table::SaveOutcome o) { saved = o; });
  ASSERT_TRUE(play_until([&] { return saved.has_value(); }));
  ASSERT_EQ(*saved, table::SaveOutcome::saved);
  const auto snapshot = storage_snapshot();
  ASSERT_TRUE(snapshot);
  const std::optional<game::SavedGame> saved_game = game::read_saved_game(*snapshot);
  ASSERT_TRUE(saved_game);
  // The same id in the local file and on the server shows that both hold the same game.
  EXPECT_EQ(server_saved_game()["game_state_id"], saved_game->game_state_id);

  // The program again, from its files and the server.
  restart();
  sign_in();
  // Emptied so that the message awaited below can only come from this load.
  log.clear();
  app->single_player().game().load_game();
  ASSERT_TRUE(
      play_until([&] { return log.contains("------ Starting from saved game state. ------"); }));
  // The saved points are on the table once it is redrawn, before the next trick.
  table::GameScreen& root = *table_root();
  // The table shows points in two ways. Once the partner is revealed, one label carries the
  // attackers' total; before that, each seat except the host's shows its own saved score. The
  // history length is compared first, because a further trick could already have changed the
  // points.
  const auto points_shown = [&] {
    const shell::RoundState r = shell::app_state().round.get();
    if (r.trick_history.size() != saved_game->trick_history.size()) return false;
    if (saved_game->is_partner_revealed)
      return widgets_of(root).score_label_2->text() == QString::number(r.total_attack_score);
    for (int i = 0; i < 4; ++i) {
      const auto n = static_cast<std::size_t>(i);
      if (i != saved_game->host_player && widgets_of(root).player_host_label[n]->text() !=
                                              QString::number(saved_game->saved_scores[n]))
        return false;
    }
    return true;
  };
  // A condition that never holds simply runs the clock for one second; the false it returns is
  // expected and ignored.
  play_until([] { return false; }, 1.0);
  EXPECT_TRUE(points_shown()) << "partner revealed: " << saved_game->is_partner_revealed;
  ASSERT_TRUE(play_until([&] { return round_over(); }));
  EXPECT_EQ(server_saved_game()["game_state_load_count"], 1);
  expect_a_whole_round();
  const shell::RoundState r = shell::app_state().round.get();
  // The saved tricks must stand unchanged at the front of the finished history; the tricks after
  // them are checked against the saved hands.
  for (std::size_t t = 0; t < saved_game->trick_history.size(); ++t)
    EXPECT_EQ(r.trick_history[t], saved_game->trick_history[t]);
  expect_played_from(r, *saved_game);
}

// A stop (a new game's reset) in each phase of a round on the real table: the round's thread
// ends, the round state is fresh, the login button is back and the stopped round draws nothing
// more, no records popup among it.
class TableRoundStopTest : public TableRoundFixture,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(TableRoundStopTest, AStopInEachPhaseEndsTheRoundCleanly) {
  const std::string phase = GetParam();
  // Only the burial needs a deal in which the user hosts; the other phases use one that a computer
  // seat calls.
  const bool user_hosts = phase == "burial";
  const std::uint64_t seed = game::testing::find_seed([&](const rulewright::Cards& deck) {
    const auto call = game::testing::first_computer_call(deck);
    return user_hosts ? !call && game::testing::host_of(deck) == 0 : call.has_value();
  });
  load();
  start_app();
  game::SinglePlayerGame& game = app->single_player().game();
  table::GameScreen& root = *table_root();
  // Taken before the round starts, as the deal phase is recognised by elapsed time alone: with a
  // start at 100, it is reached once the clock passes 106.
  const double start = clock.now();
  std::function<bool()> reached;
  if (phase == "deal") {
    reached = [&] { return clock.now() - start > 6; };
  } else if (phase == "calling") {
    reached = [] { return shell::app_state().round.get().is_called; };
  } else if (phase == "burial") {
    // A host awaiting burial holds 33 cards: 108 less 25 for each of the three other seats.
    // awaits_play() being false tells this apart from a turn to play a card.
    reached = [] {
      const auto human = shell::app_state().round.get().human_player;
      const auto hand = human ? human->turn_hand() : std::nullopt;
      return hand && hand->size() == 33 && !human->awaits_play();
    };
  } else if (phase == "anti-call window") {
    const QString waiting = QString::fromStdString(game::language_text("wait_anti_call_message"));
    reached = [&root, waiting] { return widgets_of(root).message_label->text() == waiting; };
  } else if (phase == "trick") {
    reached = [] { return shell::app_state().round.get().trick_history.size() >= 3; };
  } else {
    // Aims at the gap in which the records popup is already open but is_game_over is not yet set,
    // so there is still a running round to stop.
    reached = [&] {
      const dashboard::RecordsPopup* popup = app->records_popups().last();
      return popup != nullptr && popup->is_open() && !shell::app_state().round.get().is_game_over;
    };
  }
  start_new_game(seed);
  // play_until also acts for the user and would bury the cards, carrying the round past this
  // phase; the pump is used here instead.
  if (user_hosts) {
    // The user does not bury: the round waits for the user.
    game::testing::RoundPump pump(clock, game.control());
    ASSERT_TRUE(pump.until(reached));
  } else {
    ASSERT_TRUE(play_until(reached)) << phase;
  }
  // Without a running round the stop below would prove nothing.
  ASSERT_TRUE(game.control().running()) << phase;
  const QPointer<dashboard::RecordsPopup> popup_before(app->records_popups().last());
  const std::uint64_t epoch = game.control().epoch();
  bool reset = false;
  // The reset reports its end through the callback, so the clock has to keep moving until it does.
  // The epoch was read beforehand and must have grown afterwards.
  game.clear_game_state([&] { reset = true; });
  ASSERT_TRUE(play_until([&] { return reset; })) << phase;
  EXPECT_FALSE(game.control().running()) << phase;
  EXPECT_GT(game.control().epoch(), epoch);
  // A cleared running flag alone does not show that the thread has finished; joining it does. The
  // limit is in real milliseconds, not virtual time.
  EXPECT_TRUE(game.control().join_for(std::chrono::milliseconds(2000)));
  const shell::RoundState r = shell::app_state().round.get();
  EXPECT_FALSE(r.is_game_over) << phase;
  EXPECT_TRUE(r.trick_history.empty()) << phase;
  EXPECT_FALSE(r.host_player.has_value()) << phase;
  // Whatever the stopped round had scheduled falls due now, and is dropped.
  clock.advance(10);
  QCoreApplication::processEvents();
  EXPECT_TRUE(widgets_of(root).login_button->isEnabled()) << phase;
  const dashboard::RecordsPopup* popup_after = app->records_popups().last();
  // At the round end a popup was already up when the stop came, so only the other phases require
  // that no new one appeared.
  if (phase != "round end") {
    EXPECT_EQ(popup_after, popup_before.data()) << phase;
  }
  EXPECT_FALSE(log.contains("==== Game over for this round. =====")) << phase;
}

INSTANTIATE_TEST_SUITE_P(Phases, TableRoundStopTest,
                         ::testing::Values("deal", "calling", "burial", "anti-call window", "trick",
                                           "round end"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names: "anti-call window" becomes "anti_call_window".
                           std::string name = param.param;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

// The server refuses the round's progress: the records come from this round's own total, never
// from the figures the server holds of the round before.
TEST_F(TableRoundTest, ARefusedProgressLeavesTheRecordsToThisRoundsOwnTotal) {
  load(true);
  start_app();
  sign_in();
  // Plants another round's figures in the account. Were the records taken from the server, 200
  // table points would show up in them and the comparison at the end would fail.
  fake.with_world([&](testsupport::FakeWorld& world) {
    testsupport::FakeAccount* a = world.account(account);
    a->profile["table_score"] = 200;
    a->profile["bottom_score"] = 0;
    a->profile["last_trick_length"] = 1;
  });
  fake.script("PATCH", "/api/profile/progress/",
              testsupport::ScriptedReply::json(500, {{"detail", "down"}}));
  start_new_game(5);
  ASSERT_TRUE(play_until([&] { return round_over(); }));
  // Proves that the progress was really sent and met the scripted 500; otherwise the test could
  // pass without any refusal.
  EXPECT_FALSE(fake.requests_to("/api/profile/progress/").empty());
  expect_a_whole_round();
  const shell::RoundState r = shell::app_state().round.get();
  EXPECT_EQ(shell::app_state().player_records.get(), expected_records(r).records);
  EXPECT_TRUE(widgets_of(table_root()).login_button->isEnabled());
}

// A records popup's timer and its Close button close that popup and no other: not a later
// records popup, not a notice over it.
TEST_F(TableRoundTest, ARecordsPopupsTimerAndCloseButtonCloseOnlyThatPopup) {
  load();
  start_app();
  // Emits the button's signal directly, with no mouse event. The result is false when the popup or
  // its button is missing, so the ASSERT around it fails instead of the press silently doing
  // nothing.
  const auto press_close = [](dashboard::RecordsPopup* popup) {
    auto* button =
        popup != nullptr
            ? popup->findChild<widgetry::RoundedButton*>(QStringLiteral("records_close_button"))
            : nullptr;
    if (button != nullptr) emit button->released();
    return button != nullptr;
  };
  const auto is_open = [](const QPointer<dashboard::RecordsPopup>& popup) {
    const dashboard::RecordsPopup* shown = popup.data();
    return shown != nullptr && shown->is_open();
  };
  const auto settle = [&](double seconds) {
    clock.advance(seconds);
    QCoreApplication::processEvents();
  };
  const QPointer<dashboard::RecordsPopup> first(
      app->records_popups().open(shell::app_state(), app->shown_table().root(), true));
  ASSERT_TRUE(first);
  settle(1);
  ASSERT_TRUE(press_close(first));
  settle(1);
  EXPECT_FALSE(is_open(first));
  // Counting from the first popup's opening, this one opens at 2 s. At 5.5 s the first timer's
  // moment has passed and this popup must still be open; at 7.1 s it has had 5.1 s of its own and
  // must be closed.
  const QPointer<dashboard::RecordsPopup> second(
      app->records_popups().open(shell::app_state(), app->shown_table().root(), false));
  ASSERT_TRUE(second);
  settle(3.5);  // the first popup's 5 s are over
  EXPECT_TRUE(is_open(second));
  settings::open_warning_popup(shell::app_state(), &app->shown_table(), QStringLiteral("Notice"),
                               QStringLiteral("Still here"));
  // The OK button stands for the notice: the QPointer turns null once the button is destroyed.
  const QPointer<widgetry::RoundedButton> notice_ok(settings::warning_popup_OK());
  ASSERT_TRUE(notice_ok);
  settle(1.6);  // the second popup's own 5 s
  EXPECT_FALSE(is_open(second));
  EXPECT_TRUE(notice_ok) << "the notice stays open";

  const QPointer<dashboard::RecordsPopup> third(
      app->records_popups().open(shell::app_state(), app->shown_table().root(), true));
  ASSERT_TRUE(third);
  ASSERT_TRUE(press_close(third));
  // Half a second is far short of the 5 s timer, so it is the button that closed this popup.
  settle(0.5);
  EXPECT_FALSE(is_open(third));
  EXPECT_TRUE(notice_ok) << "the notice stays open";
  // After three popups in a row, closed by button and by timer, the borrowed label must again
  // belong to the table.
  EXPECT_EQ(widgets_of(table_root()).win_value_label->parentWidget(), table_root());
}

}  // namespace
