// The fake tables' shared state: the tables, the record of frames and the scripted rules, and
// what the server thread does with them. Internal to the fake tables' own files.
#pragma once

#include <testsupport/fakeserver/fake_tables.h>

#include <testsupport/fakeserver/fake_world.h>
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace testsupport {

namespace fake_tables_detail {

using Json = nlohmann::ordered_json;

inline const std::string TABLE_PATH = "/ws/gametable/";
inline const std::string API_TABLE = "/api/table/";

// Gives the name that rules are matched by: {"type":"notify","event":"table.invite"} gives
// "table.invite", {"type":"error"} gives "error". A frame without a name gives an empty string.
inline std::string event_of(const Json& frame) {
  if (!frame.is_object()) return "";
  const char* key = frame.value("type", "") == "notify" ? "event" : "type";
  const auto it = frame.find(key);
  return it != frame.end() && it->is_string() ? it->get<std::string>() : "";
}

// "create/" gives ("create", ""), "join/42/" gives ("join", "42").
inline std::pair<std::string, std::string> route_of(const std::string& path) {
  // The path must begin with API_TABLE, as the prefix is cut off by its length alone.
  std::string rest = path.substr(API_TABLE.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos) return {rest, ""};
  std::string action = rest.substr(0, slash);
  std::string id = rest.substr(slash + 1);
  if (!id.empty() && id.back() == '/') id.pop_back();
  return {action, id};
}

inline ScriptedReply ok(Json extra = Json::object()) {
  Json body = {{"ok", true}};
  body.update(extra);
  return ScriptedReply::json(200, body);
}

inline ScriptedReply refused(int status, const std::string& error) {
  return ScriptedReply::json(status, {{"ok", false}, {"message", ""}, {"error", error}});
}

// "100" becomes the number 100; an empty id or one with other characters stays text.
inline Json id_json(const std::string& id) {
  // Ids are numbers, as the server gives them.
  return id.find_first_not_of("0123456789") == std::string::npos && !id.empty()
             ? Json(std::stoll(id))
             : Json(id);
}

}  // namespace fake_tables_detail

using namespace fake_tables_detail;

// Calls and commands change a table, flush collects what it said, deliver applies the test's
// rules, and send_now sends and records the frame. Timers set by arm run the later steps and end
// in flush again. Only the members in the first group may be touched from the test thread, under
// the mutex; the rest have no lock and belong to the server thread.
struct FakeTables::State {
  State(FakeGameServer& s, FakeChannels& c, FakeTableOptions o)
      : server(s), channels(c), options(o) {}

  FakeGameServer& server;
  FakeChannels& channels;

  // Shared with the test thread, under mutex.
  mutable std::mutex mutex;
  // Notified by log after each new frame, for whoever waits on the record.
  mutable std::condition_variable changed;
  // Once set, route and received leave the tables alone and admit no longer looks at them.
  bool closed = false;
  FakeTableOptions options;
  std::vector<TableFrame> record;
  struct Rule {
    EventRule rule;
    // Matching frames so far, compared with the rule's `occurrence`; a frame counts once, however
    // many users it goes to.
    int seen = 0;
  };
  std::vector<Rule> rules;
  // Kept apart from `held` because that list belongs to the server thread, while this number can
  // be read under the mutex.
  std::size_t held_by_test = 0;  // how many of `held` wait for the test's release

  // Server thread only.
  std::unique_ptr<QObject> context;
  std::map<std::string, std::unique_ptr<FakeTable>> tables;
  std::map<std::string, std::unique_ptr<QTimer>> timers;
  std::map<std::string, std::uint64_t> armed;  // the pending step each timer was armed for
  int next_table = 100;
  int next_request = 1;
  struct JoinRequest {
    int requester = 0;
    std::string table_id;
  };
  std::map<std::string, JoinRequest> join_requests;
  std::map<std::string, std::vector<int>> waiting_for_round;  // approved, until the round ends
  struct Held {
    std::string until;  // empty: until the test releases it
    FakeChannel channel;
    int user_id;
    std::string table_id;
    std::string text;
  };
  std::vector<Held> held;

  // Takes the mutex, which is not recursive, so the caller must not hold it.
  bool is_closed() const {
    std::lock_guard lock(mutex);
    return closed;
  }

  // Made on first use, so that it belongs to the server thread. It is the context of every timer
  // callback here, and destroying it cancels those still to come.
  QObject* ctx() {
    if (!context) context = std::make_unique<QObject>();
    return context.get();
  }

  // Takes the mutex, so no caller may hold it. Waiters are notified after it is released, so they
  // don't wake only to block on it.
  void log(TableFrame frame) {
    {
      std::lock_guard lock(mutex);
      record.push_back(std::move(frame));
    }
    changed.notify_all();
  }

  std::optional<int> user_of(const HttpRequest& request) {
    std::optional<int> user;
    server.with_world([&](FakeWorld& w) { user = w.signed_in_user(request); });
    return user;
  }

  // A user without an account still gets a seat record, with the id set and the other fields at
  // their defaults.
  TableSeat profile_of(int user_id) {
    TableSeat seat;
    seat.user_id = user_id;
    server.with_world([&](FakeWorld& w) {
      if (FakeAccount* a = w.account(user_id)) {
        seat.nickname = a->profile.value("nickname", "");
        seat.avatar = a->profile.value("avatar", "");
        seat.title_level = a->profile.value("current_title_level", 1);
      }
    });
    return seat;
  }

  // The map owns the table; the pointer is good until remove_table or shut_down.
  FakeTable* table(const std::string& id) {
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : it->second.get();
  }

  // ---- Sending ----

  std::vector<ChannelPeer> connections_of(FakeChannel channel, int user_id,
                                          const std::string& table_id) {
    // A user can have several connections. On the table channel the path must match in full, so
    // for table 100 only "/ws/gametable/100/" counts.
    std::vector<ChannelPeer> out;
    for (const ChannelPeer& peer : channels.peers(channel)) {
      if (peer.user_id != user_id) continue;
      if (channel == FakeChannel::table && peer.path != TABLE_PATH + table_id + "/") continue;
      out.push_back(peer);
    }
    return out;
  }

  // Applies no rules, so a delayed or held frame isn't caught again when it finally goes out. A
  // frame for a user with no open connection is recorded too, with `connections` 0.
  void send_now(FakeChannel channel, int user_id, const std::string& table_id,
                const std::string& text) {
    const auto peers = connections_of(channel, user_id, table_id);
    for (const ChannelPeer& peer : peers) channels.send_to(channel, peer.connection, text);
    TableFrame f;
    f.direction = TableFrame::Direction::sent;
    f.channel = channel;
    f.user_id = user_id;
    f.table_id = channel == FakeChannel::table ? table_id : "";
    f.text = text;
    f.connections = static_cast<int>(peers.size());
    const std::string event = f.event();
    log(std::move(f));
    // Comes after sending and recording, so a held frame follows the one it waited for. Releases
    // can chain: with A held until B and C held until A, sending B sends A and then C.
    release_held(event);
  }

  void release_held(const std::string& event) {
    // Frames held for the test have an empty `until`, so a nameless frame would otherwise release
    // them all.
    if (event.empty()) return;
    send_held([&](const Held& h) { return h.until == event; });
  }

  void release_held_by_test() {
    {
      std::lock_guard lock(mutex);
      // The lock must end before the sending below, because log takes the same mutex.
      held_by_test = 0;
    }
    send_held([](const Held& h) { return h.until.empty(); });
  }

  template <class Due>
  void send_held(const Due& is_due) {
    // Due frames are moved out before any is sent: send_now can come back here and change `held`,
    // which would break a loop still running over it. They go out in the order they were held.
    std::vector<Held> due;
    for (auto it = held.begin(); it != held.end();) {
      if (is_due(*it)) {
        due.push_back(std::move(*it));
        it = held.erase(it);
      } else {
        ++it;
      }
    }
    for (const Held& h : due) send_now(h.channel, h.user_id, h.table_id, h.text);
  }

  // Sends one frame to the user it names, or to the table's client users when it names none. Rules
  // are matched once for the frame and then carried out for each recipient separately.
  void deliver(const std::string& table_id, const TableOutgoing& out) {
    const FakeChannel channel =
        out.channel == TableOutgoing::Channel::table ? FakeChannel::table : FakeChannel::presence;
    std::vector<int> recipients;
    if (out.user_id) {
      recipients.push_back(*out.user_id);
    } else if (FakeTable* t = table(table_id)) {
      recipients = t->client_users();
    }
    const std::string event = event_of(out.frame);
    // At most one rule per recipient, copied so that it can be used after the lock is gone.
    // emplace keeps the first, so an earlier rule wins, though later ones still count the frame.
    std::map<int, EventRule> applied;
    {
      std::lock_guard lock(mutex);
      for (Rule& r : rules) {
        if (r.rule.event != event || (r.rule.channel && *r.rule.channel != channel)) continue;
        // A frame that doesn't go to the rule's user isn't counted for it.
        if (r.rule.user_id != 0 &&
            std::find(recipients.begin(), recipients.end(), r.rule.user_id) == recipients.end())
          continue;
        ++r.seen;
        // With `occurrence` 2 the first match makes `seen` 1 and passes, the second is caught, and
        // the third makes it 3 and passes again.
        if (r.rule.occurrence != 0 && r.seen != r.rule.occurrence) continue;
        for (int u : recipients)
          if (r.rule.user_id == 0 || r.rule.user_id == u) applied.emplace(u, r.rule);
      }
    }
    const std::string text = out.frame.dump();
    for (int user : recipients) {
      const auto rule = applied.find(user);
      if (rule == applied.end()) {
        send_now(channel, user, table_id, text);
        continue;
      }
      const EventRule& r = rule->second;
      switch (r.action) {
        case EventRule::Action::delay:
          // Everything needed is captured by value, as the frame and the rule are gone when the
          // timer fires.
          QTimer::singleShot(r.wait, ctx(), [this, channel, user, table_id, text] {
            send_now(channel, user, table_id, text);
          });
          break;
        case EventRule::Action::hold_until:
          held.push_back({r.until, channel, user, table_id, text});
          break;
        case EventRule::Action::hold: {
          std::lock_guard lock(mutex);
          ++held_by_test;
          held.push_back({"", channel, user, table_id, text});
          break;
        }
        case EventRule::Action::replace:
          // The name is now read from the replacement, so frames held until the original's name
          // stay held unless the replacement carries it too.
          send_now(channel, user, table_id, r.replacement);
          break;
        // Recorded as dropped without passing through send_now, so it releases no held frames.
        case EventRule::Action::drop_channel: {
          for (const ChannelPeer& peer : connections_of(channel, user, table_id))
            channels.drop_connection(channel, peer.connection);
          TableFrame f;
          f.direction = TableFrame::Direction::dropped;
          f.channel = channel;
          f.user_id = user;
          f.table_id = table_id;
          f.text = text;
          log(std::move(f));
          break;
        }
      }
    }
  }

  // Sends what the table said, tells approved requesters once a round is over, and arms the
  // table's timer for its pending step.
  void flush(const std::string& table_id) {
    FakeTable* t = table(table_id);
    if (t == nullptr) return;
    for (const TableOutgoing& out : t->take_output()) deliver(table_id, out);
    if (t->phase() == FakeTable::Phase::idle) {
      // The list is emptied before sending, so each requester is told once.
      for (int user : std::exchange(waiting_for_round[table_id], {}))
        deliver(table_id, {TableOutgoing::Channel::presence,
                           user,
                           {{"type", "notify"},
                            {"event", "table.join_request_ready"},
                            {"table_id", id_json(table_id)}}});
    }
    arm(table_id);
    publish_tables();
  }

  // The tables as the friends listings offer them, and who sits at one.
  void publish_tables() {
    std::vector<FakeOpenTable> open;
    std::set<int> seated;
    for (const auto& [id, t] : tables) {
      // Users at a table without a manager count as seated, even though the table itself is not
      // offered below.
      for (int user : t->client_users()) seated.insert(user);
      const int manager = t->manager_seat();
      if (manager < 0) continue;
      const TableSeat& host = t->seats()[static_cast<std::size_t>(manager)];
      open.push_back({id, host.user_id, host.nickname, host.title_level,
                      t->phase() != FakeTable::Phase::idle});
    }
    server.with_world([&](FakeWorld& w) {
      w.friendships.open_tables = std::move(open);
      w.friendships.seated = std::move(seated);
    });
  }

  // Keeps one single-shot timer per table. When it fires, the pending step runs and flush comes
  // back here for the next, so play goes on by itself until no step is pending.
  void arm(const std::string& table_id) {
    FakeTable* t = table(table_id);
    if (t == nullptr) return;
    auto& timer = timers[table_id];
    if (!timer) {
      timer = std::make_unique<QTimer>();
      timer->setSingleShot(true);
      QObject::connect(timer.get(), &QTimer::timeout, ctx(), [this, table_id] {
        // Looked up by id again, since the table may have been removed after the timer was set.
        if (FakeTable* tt = table(table_id)) {
          tt->run_pending();
          flush(table_id);
        }
      });
    }
    const auto delay = t->pending_delay_ms();
    if (!delay) {
      timer->stop();
      armed.erase(table_id);
      return;
    }
    // The timer already runs for this very step. Restarting it on each flush would push the step
    // back: with a delay of 500 ms, a command after 400 ms would move it to 900 ms.
    if (armed.count(table_id) && armed[table_id] == t->pending_id() && timer->isActive()) return;
    armed[table_id] = t->pending_id();
    timer->start(*delay);
  }

  void remove_table(const std::string& table_id) {
    timers.erase(table_id);
    armed.erase(table_id);
    tables.erase(table_id);
    waiting_for_round.erase(table_id);
    publish_tables();
  }

  // ---- Membership ----

  std::string create(int host_user) {
    // A copy, so the lock isn't held while the table is made and later option changes don't reach
    // it.
    FakeTableOptions o;
    {
      std::lock_guard lock(mutex);
      o = options;
    }
    const std::string id = std::to_string(next_table++);
    tables[id] = std::make_unique<FakeTable>(id, o);
    const TableSeat p = profile_of(host_user);
    tables[id]->seat_user(host_user, p.nickname, p.avatar, p.title_level);
    flush(id);
    return id;
  }

  // No value when there is no such table or it gives the user no seat. The flush runs in both of
  // the table's cases, so whatever it said still goes out.
  std::optional<int> join(const std::string& id, int user) {
    FakeTable* t = table(id);
    if (t == nullptr) return std::nullopt;
    const TableSeat p = profile_of(user);
    const auto seat = t->seat_user(user, p.nickname, p.avatar, p.title_level);
    flush(id);
    return seat;
  }

  void leave(const std::string& id, int user) {
    FakeTable* t = table(id);
    if (t == nullptr) return;
    t->unseat(user);
    // Flushed before the table may be removed, or its last frames would be lost with it.
    flush(id);
    if (t->client_count() == 0) remove_table(id);
  }

  void presence_to(int user, Json frame) {
    // No table id is needed, as the frame names its user and goes to the presence channel.
    deliver("", {TableOutgoing::Channel::presence, user, std::move(frame)});
  }

  // Answers the table calls of the API (in fake_tables_routes.cpp).
  std::optional<ScriptedReply> route(const HttpRequest& request);

  // ---- Channels ----

  static std::string table_of_path(const std::string& path) {
    // "/ws/gametable/100/" gives "100"; a path outside the table channel gives an empty id.
    if (path.rfind(TABLE_PATH, 0) != 0) return "";
    std::string id = path.substr(TABLE_PATH.size());
    if (!id.empty() && id.back() == '/') id.pop_back();
    return id;
  }

  int admit(FakeChannel channel, const ChannelPeer& peer) {
    // 101 accepts the WebSocket and 403 refuses it. Only the table channel asks for a seat, so a
    // user must be seated before connecting to it.
    if (channel != FakeChannel::table || is_closed()) return 101;
    FakeTable* t = table(table_of_path(peer.path));
    return t != nullptr && peer.user_id && t->seat_of(*peer.user_id) ? 101 : 403;
  }

  void received(FakeChannel channel, const ChannelPeer& peer, const std::string& text) {
    if (is_closed()) return;
    const Json frame = Json::parse(text, nullptr, false);
    // A bare ping is neither recorded nor passed to a table; one with further fields is treated
    // like any other frame.
    if (frame.is_object() && frame.size() == 1 && frame.value("type", "") == "ping") return;
    const std::string table_id = channel == FakeChannel::table ? table_of_path(peer.path) : "";
    TableFrame f;
    f.direction = TableFrame::Direction::received;
    f.channel = channel;
    f.user_id = peer.user_id.value_or(0);
    f.table_id = table_id;
    f.text = text;
    log(std::move(f));
    // Frames on the presence channel are recorded and go no further.
    if (channel != FakeChannel::table || !peer.user_id) return;
    FakeTable* t = table(table_id);
    if (t == nullptr) {
      // Sent straight to the connection, so no rule applies to it and it isn't in the record.
      channels.send_to(channel, peer.connection,
                       R"({"type":"error","code":"no_table","message":"No such table."})");
      return;
    }
    // The table gets the raw text, malformed frames included.
    t->command(*peer.user_id, text);
    flush(table_id);
  }

  void shut_down() {
    // Timers go before the tables they act on, and the context last, which cancels delayed frames.
    // This has to run on the server thread, where the timers live.
    timers.clear();
    tables.clear();
    context.reset();
  }
};

}  // namespace testsupport
