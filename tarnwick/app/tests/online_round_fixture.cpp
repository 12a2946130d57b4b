/*
 * Runs the application against the fake server, stepping a simulated clock while the server's and
 * channels' threads work in real time. start_online must come before host_a_table, and that before
 * play_a_round. pump_until drives them: each step moves the clock, handles Qt events, lets act
 * answer an open turn and checks the caller's condition. act works out its answer from the frames
 * the server recorded, plays it through the table screen and appends the expected text, which
 * tests compare with frames_from_user.
 */
#include <tarnwick/app/tests/online_round_fixture.h>

#include <tarnwick/app/online_wiring.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/presence_wiring.h>
#include <tarnwick/table/game_screen.h>

#include <testsupport/fakeserver/fake_world.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tarnwick::online::testing {

using Json = nlohmann::ordered_json;

std::string wire_text(const Json& frame) { return frame.dump(-1, ' ', true); }

// A minute each leaves burials and plays to the user. The tests also recognise a pending play
// time-out by this play_timeout_ms, so it must stay distinct from the table's other delays.
testsupport::FakeTableOptions waiting_table_options(std::uint64_t seed) {
  testsupport::FakeTableOptions o = testsupport::quick_table_options(seed);
  o.bottom_timeout_ms = 60000;
  o.play_timeout_ms = 60000;
  return o;
}

OnlineRoundFixture::~OnlineRoundFixture() {
  // The application (and its channels) go before the tables and the channels they talk to.
  app.reset();
  shell::app_state().stop_services();
  tables.reset();
  channels.reset();
}

void OnlineRoundFixture::start_online(testsupport::FakeTableOptions options) {
  load(true);
  channels = std::make_unique<testsupport::FakeChannels>(fake);
  tables = std::make_unique<testsupport::FakeTables>(fake, *channels, options);
  sign_in();
  // As the program's load makes it: the presence channel, whose events the online table takes.
  shell::create_presence_manager(shell::app_state(), {});
  start_app();
  shell::app_state().ws_mgr->start();
  ASSERT_TRUE(
      channels->wait_for_open(testsupport::FakeChannel::presence, 1, std::chrono::seconds(10)));
}

OnlineTable& OnlineRoundFixture::table() { return app->online()->table(); }

table::GameScreen* OnlineRoundFixture::multi_root() const {
  screens::MultiPlayerScreen* screen = app ? app->multi_player_screen.data() : nullptr;
  return screen != nullptr ? screen->root : nullptr;
}

bool OnlineRoundFixture::host_a_table() {
  table().enter(std::nullopt, true);
  return pump_until(
      [&] {
        // An id alone does not show that the table's state has come, so a filled seat and a
        // dispatcher no longer held are asked for too.
        const auto& seats = table().state().table_seats;
        return table().state().table_id && !table().dispatcher().held() &&
               std::any_of(seats.begin(), seats.end(), [](const auto& s) { return s.has_value(); });
      },
      60);
}

// Two limits apply: max_seconds of simulated time in steps of 0.05, so 60 is about 1200 steps, and
// 30 s of real time. A condition that is always false just lets the simulated time pass.
bool OnlineRoundFixture::pump_until(const std::function<bool()>& done, double max_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (double t = 0; t < max_seconds && std::chrono::steady_clock::now() < end; t += 0.05) {
    clock.advance(0.05);
    QCoreApplication::processEvents();
    if (answer_turns) act();
    if (release_when && tables->held_count() > 0 && release_when()) {
      tables->release_held();
      ++releases;
    }
    if (done()) return true;
    // The server's thread and the channels' threads take their steps meanwhile.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

// Serves waits on the wall clock, such as a channel's back-off. At 1 ms or more a step, 100 ms
// moves the clock by about 5 s at most. No turn is answered and no held frame released here.
void OnlineRoundFixture::settle_for(std::chrono::milliseconds wall) {
  const auto end = std::chrono::steady_clock::now() + wall;
  while (std::chrono::steady_clock::now() < end) {
    clock.advance(0.05);
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool OnlineRoundFixture::round_over_for_user() const {
  const shell::PlayerRecords r = shell::app_state().player_records.get();
  // The totals run over all rounds: with one round already in results_seen, the sum must be
  // exactly 2.
  return r.total_winning_rounds + r.total_losing_rounds == results_seen + 1;
}

bool OnlineRoundFixture::play_a_round(const std::function<void()>& watch) {
  const auto ends = [&] {
    const auto frames = tables->sent_to(account, testsupport::FakeChannel::table);
    return std::count_if(frames.begin(), frames.end(),
                         [](const auto& f) { return f.event() == "round.ended"; });
  };
  // The record may still hold the ends of earlier rounds, so the count is taken before the start
  // and must grow.
  const auto ends_before = ends();
  app->online()->start_game();
  // The user's result, the table's end sent, and every play the user sent reported back on the
  // table channel and handled: the two channels race, so the result may come before the table
  // reports the user's last play.
  const bool over = pump_until([&] {
    if (watch) watch();
    return round_over_for_user() && ends() > ends_before &&
           table().state().round.plays_unreported == 0 && table().dispatcher().waiting() == 0 &&
           !table().dispatcher().held();
  });
  if (over) ++results_seen;
  if (!over) {
    // What the table said and heard, for the failure's reader.
    for (const auto& f : tables->frames())
      ADD_FAILURE() << (f.direction == testsupport::TableFrame::Direction::received ? "<- " : "-> ")
                    << (f.channel == testsupport::FakeChannel::table ? "table " : "presence ")
                    << f.user_id << " " << f.text.substr(0, 160);
    for (const auto& line : log.lines()) ADD_FAILURE() << line;
    ADD_FAILURE() << "message line: " << (multi_root() ? multi_root()->model().message : "")
                  << "; answers " << expected.size() << ", frames " << frames_from_user().size()
                  << "; last answer: " << (expected.empty() ? "" : expected.back());
  }
  // The table's end ("round.ended") and the results' later steps.
  pump_until([] { return false; }, 4);
  return over;
}

std::vector<std::string> OnlineRoundFixture::frames_from_user() const {
  std::vector<std::string> texts;
  for (const auto& f : tables->received_from(account))
    if (f.channel == testsupport::FakeChannel::table && f.event() != "ping")
      texts.push_back(f.text);
  return texts;
}

void OnlineRoundFixture::clear_record() {
  tables->clear_record();
  // The dispatcher's counters run on, so their present values become the base: 5 now and 8 later
  // means 3 arrivals. Emptying only the server's record would leave user_has_handled comparing
  // different spans.
  presence_arrivals_ = app->online()->table().dispatcher().presence_arrivals();
  table_arrivals_ = app->online()->table().dispatcher().table_arrivals();
}

bool OnlineRoundFixture::user_has_handled(testsupport::FakeChannel channel) const {
  const auto sent = tables->sent_to(account, channel);
  // A frame sent while the user had no connection never arrives; counting it would keep the two
  // numbers apart for good.
  const auto reached = static_cast<std::uint64_t>(
      std::count_if(sent.begin(), sent.end(), [](const auto& f) { return f.connections > 0; }));
  const OnlineEventDispatcher& d = app->online()->table().dispatcher();
  const std::uint64_t arrived = channel == testsupport::FakeChannel::presence
                                    ? d.presence_arrivals() - presence_arrivals_
                                    : d.table_arrivals() - table_arrivals_;
  return arrived == reached && d.waiting() == 0 && !d.held();
}

void OnlineRoundFixture::act() {
  if (!app || !app->online()) return;
  const auto& s = table().state();
  table::GameScreen* root = multi_root();
  const auto human = root != nullptr ? root->user_seat() : nullptr;
  if (!s.turn || s.turn->number == acted_turn_ || !human || !human->turn_hand() || !root) return;
  // Returns before acted_turn_ is set, so a play turn skipped now can still be answered once
  // answer_plays is true.
  if (s.turn->kind == TurnKind::play && !answer_plays) return;
  // Marked before the answer is sought, so a turn that fails the assertion below is not tried
  // again at every step.
  acted_turn_ = s.turn->number;
  // The server's event that opened this turn, and what the table has told the user so far.
  testsupport::RoundKnowledge knowledge;
  for (const auto& f : tables->sent_to(account, testsupport::FakeChannel::table))
    knowledge.learn(f.json());
  std::optional<Json> answer;
  // The record also holds the events of earlier turns; each match replaces the one before, which
  // leaves the answer to the latest.
  for (const auto& f : tables->sent_to(account, testsupport::FakeChannel::presence)) {
    const std::string event = f.event();
    if (event == "card.bottom" || event == "anti_call.called" || event == "card.play")
      answer = testsupport::answer_for(f.json(), s.my_seat_no->number(), knowledge);
  }
  ASSERT_TRUE(answer.has_value());
  const bool burial = (*answer)["type"] == "put_down_bottom";
  const auto cards =
      testsupport::cards_from_json((*answer)[burial ? "bottom_cards" : "cards_played"]).value();
  root->select_cards(cards);
  // Written from the answer to the server's event, not from what the client sends, so comparing
  // the two checks the client.
  expected.push_back(wire_text(*answer));
  if (burial) {
    root->confirm_assign();
  } else {
    root->confirm_play();
  }
}

}  // namespace tarnwick::online::testing
