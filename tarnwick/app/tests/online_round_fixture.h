// The application offscreen at an online table of the fake game server: signed in, its presence
// channel open, and a "user" who answers every turn through the table's own handlers with what
// a client that keeps the rules would send (the fake server's own answer to the turn's event).
#pragma once

#include <tarnwick/app/tests/table_round_fixture.h>
#include <tarnwick/online/online_table.h>

#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_tables.h>
#include <testsupport/fakeserver/tests/table_answers.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::online::testing {

class OnlineRoundFixture : public game::testing::TableRoundFixture {
 protected:
  ~OnlineRoundFixture() override;

  // The application signed in as Mei, the fake tables serving with `options`.
  void start_online(testsupport::FakeTableOptions options);
  OnlineTable& table();
  table::GameScreen* multi_root() const;

  // Enters a new table as its host; true once its channel has delivered the table's state.
  bool host_a_table();
  // Drives the clock and the user until `done` holds.
  bool pump_until(const std::function<bool()>& done, double max_seconds = 600);
  // Drives the clock and lets the channels' threads work for `wall` of real time.
  void settle_for(std::chrono::milliseconds wall);
  // The round's end as the user sees it: the result handled and the table's end.
  bool round_over_for_user() const;
  // Plays the round started by the start button to its end; `watch` looks at every step.
  bool play_a_round(const std::function<void()>& watch = {});

  // The user's frames on the table channel as the server received them, pings left out.
  std::vector<std::string> frames_from_user() const;
  // Empties the server's record of frames; the user's arrivals are counted from here.
  void clear_record();
  // Every frame the server has sent the user on `channel` since the record was emptied has
  // arrived and been handled.
  bool user_has_handled(testsupport::FakeChannel channel) const;
  // What the user was expected to send, in order.
  std::vector<std::string> expected;

  // Answers the user's open turn, once, through the table's own handlers.
  void act();

  std::unique_ptr<testsupport::FakeChannels> channels;
  std::unique_ptr<testsupport::FakeTables> tables;
  bool answer_turns = true;
  // False: the pumps answer burials but leave the user's plays to the test.
  bool answer_plays = true;
  // While it holds, the frames the server holds back for the test go out.
  std::function<bool()> release_when;
  int releases = 0;
  int results_seen = 0;

 private:
  std::uint64_t acted_turn_ = 0;
  std::uint64_t presence_arrivals_ = 0;
  std::uint64_t table_arrivals_ = 0;
};

// Quick tables (no pauses, a short anti-call) that wait for the users' own burials and plays.
testsupport::FakeTableOptions waiting_table_options(std::uint64_t seed);

// A command as the client writes it: compact, every character outside ASCII escaped.
std::string wire_text(const nlohmann::ordered_json& frame);

}  // namespace tarnwick::online::testing
