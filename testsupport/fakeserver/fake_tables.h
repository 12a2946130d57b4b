// The fake game server's tables: the table calls of the API ("/api/table/create/", join, leave,
// decline, request-join, respond-join, chat) create and fill tables, and each table channel
// ("/ws/gametable/<id>/", opened only by a member of an existing table; anyone else is refused
// with 403) carries its members' commands to their table and the table's frames back, with the
// members' private events on their presence channels. Each table's pending step
// runs on a timer of the server thread. A test can bend what goes out (delay, hold back until
// another event or until the test lets it go, replace with junk, drop the channel instead) and
// read every frame sent and received.
#pragma once

#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_table.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// What happens to a frame the tables send, matched by its event name ("event" of a notify frame,
// else its "type").
struct EventRule {
  enum class Action {
    delay,         // sent `wait` later; later frames do not wait for it
    hold_until,    // sent right after the next frame named `until` has gone out
    hold,          // sent when the test releases the held frames
    replace,       // `replacement` is sent in its place
    drop_channel,  // not sent: the recipient's connections of that channel are dropped
  };
  std::string event;
  Action action = Action::delay;
  std::optional<FakeChannel> channel;  // no value: either channel
  int user_id = 0;                     // 0: every recipient
  int occurrence = 1;                  // the n-th matching frame; 0: every one
  std::chrono::milliseconds wait{0};
  std::string until;
  std::string replacement;

  static EventRule delayed(std::string event, std::chrono::milliseconds wait);
  static EventRule held_until(std::string event, std::string until);
  static EventRule held(std::string event);
  static EventRule replaced(std::string event, std::string replacement);
  static EventRule dropping_channel(std::string event);
  EventRule to_user(int user) const;
  EventRule on(FakeChannel channel) const;
  EventRule nth(int n) const;
};

struct TableFrame {
  enum class Direction { sent, received, dropped };
  Direction direction = Direction::sent;
  FakeChannel channel = FakeChannel::table;
  int user_id = 0;
  std::string table_id;  // empty on the presence channel
  std::string text;
  int connections = 0;  // how many open connections it went out on (sent frames)

  nlohmann::ordered_json json() const;
  std::string event() const;  // "event" of a notify frame, else "type"
};

class FakeTables {
 public:
  // Serves the tables through `server` and `channels`, which must outlive this object.
  FakeTables(FakeGameServer& server, FakeChannels& channels, FakeTableOptions options = {});
  ~FakeTables();
  FakeTables(const FakeTables&) = delete;
  FakeTables& operator=(const FakeTables&) = delete;

  // For tables created from now on.
  void set_options(const FakeTableOptions& options);

  // As the create and join calls do, for tests that skip the HTTP step.
  std::string create_table(int host_user);
  std::optional<int> join_table(const std::string& table_id, int user_id);
  void leave_table(const std::string& table_id, int user_id);
  void dissolve(const std::string& table_id);
  std::vector<std::string> table_ids() const;
  // Runs `look` on the table on the server thread (nothing when there is no such table); what
  // it makes the table say goes out afterwards.
  void with_table(const std::string& table_id, const std::function<void(FakeTable&)>& look);

  // Sends `text` as the server would (recorded, and subject to no rule): to the user's presence
  // channel, or to the user's connections of the table channel of `table_id`.
  void inject(int user_id, FakeChannel channel, const std::string& text,
              const std::string& table_id = "");

  void add_rule(EventRule rule);
  void clear_rules();
  // The frames a `hold` rule keeps back, and their release in the order they were held.
  std::size_t held_count() const;
  void release_held();

  // The record, in order.
  std::vector<TableFrame> frames() const;
  std::vector<TableFrame> sent_to(int user_id, FakeChannel channel) const;
  std::vector<TableFrame> received_from(int user_id) const;
  void clear_record();
  bool wait_for_event(int user_id, FakeChannel channel, const std::string& event, std::size_t count,
                      std::chrono::milliseconds timeout) const;
  bool wait_until(const std::function<bool(const std::vector<TableFrame>&)>& done,
                  std::chrono::milliseconds timeout) const;

 private:
  struct State;
  FakeGameServer& server_;
  FakeChannels& channels_;
  std::shared_ptr<State> state_;
};

}  // namespace testsupport
