#include <testsupport/fakeserver/fake_tables.h>

#include <testsupport/fakeserver/fake_world.h>

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <map>
#include <mutex>

namespace testsupport {

using Json = nlohmann::ordered_json;

namespace {

const std::string TABLE_PATH = "/ws/gametable/";
const std::string API_TABLE = "/api/table/";

std::string event_of(const Json& frame) {
  if (!frame.is_object()) return "";
  const char* key = frame.value("type", "") == "notify" ? "event" : "type";
  const auto it = frame.find(key);
  return it != frame.end() && it->is_string() ? it->get<std::string>() : "";
}

// "create/" gives ("create", ""), "join/42/" gives ("join", "42").
std::pair<std::string, std::string> route_of(const std::string& path) {
  std::string rest = path.substr(API_TABLE.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos) return {rest, ""};
  std::string action = rest.substr(0, slash);
  std::string id = rest.substr(slash + 1);
  if (!id.empty() && id.back() == '/') id.pop_back();
  return {action, id};
}

ScriptedReply ok(Json extra = Json::object()) {
  Json body = {{"ok", true}};
  body.update(extra);
  return ScriptedReply::json(200, body);
}

ScriptedReply refused(int status, const std::string& error) {
  return ScriptedReply::json(status, {{"ok", false}, {"message", ""}, {"error", error}});
}

Json id_json(const std::string& id) {
  // Ids are numbers, as the server gives them.
  return id.find_first_not_of("0123456789") == std::string::npos && !id.empty()
             ? Json(std::stoll(id))
             : Json(id);
}

}  // namespace

EventRule EventRule::delayed(std::string event, std::chrono::milliseconds wait) {
  EventRule r;
  r.event = std::move(event);
  r.action = Action::delay;
  r.wait = wait;
  return r;
}

EventRule EventRule::held_until(std::string event, std::string until) {
  EventRule r;
  r.event = std::move(event);
  r.action = Action::hold_until;
  r.until = std::move(until);
  return r;
}

EventRule EventRule::replaced(std::string event, std::string replacement) {
  EventRule r;
  r.event = std::move(event);
  r.action = Action::replace;
  r.replacement = std::move(replacement);
  return r;
}

EventRule EventRule::dropping_channel(std::string event) {
  EventRule r;
  r.event = std::move(event);
  r.action = Action::drop_channel;
  return r;
}

EventRule EventRule::to_user(int user) const {
  EventRule r = *this;
  r.user_id = user;
  return r;
}

EventRule EventRule::on(FakeChannel channel_) const {
  EventRule r = *this;
  r.channel = channel_;
  return r;
}

EventRule EventRule::nth(int n) const {
  EventRule r = *this;
  r.occurrence = n;
  return r;
}

Json TableFrame::json() const { return Json::parse(text, nullptr, false); }

std::string TableFrame::event() const { return event_of(json()); }

struct FakeTables::State {
  State(FakeGameServer& s, FakeChannels& c, FakeTableOptions o)
      : server(s), channels(c), options(o) {}

  FakeGameServer& server;
  FakeChannels& channels;

  // Shared with the test thread, under mutex.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool closed = false;
  FakeTableOptions options;
  std::vector<TableFrame> record;
  struct Rule {
    EventRule rule;
    int seen = 0;
  };
  std::vector<Rule> rules;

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
    std::string until;
    FakeChannel channel;
    int user_id;
    std::string table_id;
    std::string text;
  };
  std::vector<Held> held;

  bool is_closed() const {
    std::lock_guard lock(mutex);
    return closed;
  }

  QObject* ctx() {
    if (!context) context = std::make_unique<QObject>();
    return context.get();
  }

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

  FakeTable* table(const std::string& id) {
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : it->second.get();
  }

  // ---- Sending ----

  std::vector<ChannelPeer> connections_of(FakeChannel channel, int user_id,
                                          const std::string& table_id) {
    std::vector<ChannelPeer> out;
    for (const ChannelPeer& peer : channels.peers(channel)) {
      if (peer.user_id != user_id) continue;
      if (channel == FakeChannel::table && peer.path != TABLE_PATH + table_id + "/") continue;
      out.push_back(peer);
    }
    return out;
  }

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
    release_held(event);
  }

  void release_held(const std::string& event) {
    std::vector<Held> due;
    for (auto it = held.begin(); it != held.end();) {
      if (it->until == event) {
        due.push_back(std::move(*it));
        it = held.erase(it);
      } else {
        ++it;
      }
    }
    for (const Held& h : due) send_now(h.channel, h.user_id, h.table_id, h.text);
  }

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
    std::map<int, EventRule> applied;
    {
      std::lock_guard lock(mutex);
      for (Rule& r : rules) {
        if (r.rule.event != event || (r.rule.channel && *r.rule.channel != channel)) continue;
        if (r.rule.user_id != 0 &&
            std::find(recipients.begin(), recipients.end(), r.rule.user_id) == recipients.end())
          continue;
        ++r.seen;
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
          QTimer::singleShot(r.wait, ctx(), [this, channel, user, table_id, text] {
            send_now(channel, user, table_id, text);
          });
          break;
        case EventRule::Action::hold_until:
          held.push_back({r.until, channel, user, table_id, text});
          break;
        case EventRule::Action::replace:
          send_now(channel, user, table_id, r.replacement);
          break;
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
      for (int user : std::exchange(waiting_for_round[table_id], {}))
        deliver(table_id, {TableOutgoing::Channel::presence,
                           user,
                           {{"type", "notify"},
                            {"event", "table.join_request_ready"},
                            {"table_id", id_json(table_id)}}});
    }
    arm(table_id);
  }

  void arm(const std::string& table_id) {
    FakeTable* t = table(table_id);
    if (t == nullptr) return;
    auto& timer = timers[table_id];
    if (!timer) {
      timer = std::make_unique<QTimer>();
      timer->setSingleShot(true);
      QObject::connect(timer.get(), &QTimer::timeout, ctx(), [this, table_id] {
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
    if (armed.count(table_id) && armed[table_id] == t->pending_id() && timer->isActive()) return;
    armed[table_id] = t->pending_id();
    timer->start(*delay);
  }

  void remove_table(const std::string& table_id) {
    timers.erase(table_id);
    armed.erase(table_id);
    tables.erase(table_id);
    waiting_for_round.erase(table_id);
  }

  // ---- Membership ----

  std::string create(int host_user) {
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
    flush(id);
    if (t->client_count() == 0) remove_table(id);
  }

  void presence_to(int user, Json frame) {
    deliver("", {TableOutgoing::Channel::presence, user, std::move(frame)});
  }

  std::optional<ScriptedReply> route(const HttpRequest& request) {
    if (is_closed() || request.method != "POST") return std::nullopt;
    const auto user = user_of(request);
    if (!user) return std::nullopt;  // the default answer refuses it
    const auto [action, id] = route_of(request.path);
    Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) body = Json::object();
    if (action == "create") {
      const std::string table_id = create(*user);
      const TableSeat host = profile_of(*user);
      if (const auto list = body.find("together_list"); list != body.end() && list->is_object()) {
        for (const auto& [friend_id, nickname] : list->items()) {
          if (friend_id.find_first_not_of("0123456789") != std::string::npos || friend_id.empty())
            continue;
          presence_to(std::stoi(friend_id), {{"type", "notify"},
                                             {"event", "table.invite"},
                                             {"table_id", id_json(table_id)},
                                             {"host_name", host.nickname},
                                             {"host_id", *user}});
        }
      }
      return ok({{"table_id", id_json(table_id)}, {"seat_no", 0}});
    }
    if (action == "respond-join") {
      const auto it = join_requests.find(id);
      if (it == join_requests.end()) return refused(404, "No such join request.");
      const JoinRequest request_record = it->second;
      FakeTable* t = table(request_record.table_id);
      if (t == nullptr || t->seat_of(*user) != t->manager_seat())
        return refused(403, "Only the table manager answers join requests.");
      join_requests.erase(it);
      const std::string decision = body.value("decision", "");
      Json result = {{"type", "notify"},
                     {"event", "table.join_request_result"},
                     {"decision", decision},
                     {"host_nickname", profile_of(*user).nickname}};
      if (decision == "approve") {
        const bool running = t->phase() != FakeTable::Phase::idle;
        result["table_id"] = id_json(request_record.table_id);
        result["status"] = running ? "waiting" : "approved";
        if (running) waiting_for_round[request_record.table_id].push_back(request_record.requester);
      }
      presence_to(request_record.requester, std::move(result));
      return ok();
    }
    FakeTable* t = table(id);
    if (t == nullptr) return refused(404, "No such table.");
    if (action == "join") {
      const bool running = t->phase() != FakeTable::Phase::idle && !t->seat_of(*user);
      const auto seat = join(id, *user);
      if (!seat)
        return ScriptedReply::json(
            200, {{"ok", false},
                  {"error", running ? "A round is being played." : "The table is full."}});
      return ok({{"seat_no", *seat}});
    }
    if (action == "leave") {
      leave(id, *user);
      return ok();
    }
    if (action == "decline") {
      const auto host = body.find("host_id");
      if (host != body.end() && host->is_number_integer())
        presence_to(host->get<int>(), {{"type", "notify"},
                                       {"event", "invite.declined"},
                                       {"user_nickname", body.value("user_nickname", "")}});
      return ok();
    }
    if (action == "request-join") {
      const std::string rid = std::to_string(next_request++);
      join_requests[rid] = {*user, id};
      const int manager = t->manager_seat();
      if (manager >= 0)
        presence_to(t->seats()[static_cast<std::size_t>(manager)].user_id,
                    {{"type", "notify"},
                     {"event", "table.join_request"},
                     {"request_id", std::stoi(rid)},
                     {"requester_nickname", body.value("nickname", profile_of(*user).nickname)}});
      return ok({{"status", "waiting"}});
    }
    if (action == "chat") {
      if (!t->seat_of(*user)) return refused(403, "You have no seat at this table.");
      const auto nickname = body.find("sender_nickname");
      deliver(id, {TableOutgoing::Channel::table,
                   std::nullopt,
                   {{"type", "notify"},
                    {"event", "table.chat_message"},
                    {"sender_name", nickname != body.end() ? *nickname : Json(nullptr)},
                    {"message", body.value("message", "")}}});
      return ok();
    }
    return std::nullopt;
  }

  // ---- Channels ----

  static std::string table_of_path(const std::string& path) {
    if (path.rfind(TABLE_PATH, 0) != 0) return "";
    std::string id = path.substr(TABLE_PATH.size());
    if (!id.empty() && id.back() == '/') id.pop_back();
    return id;
  }

  int admit(FakeChannel channel, const ChannelPeer& peer) {
    if (channel != FakeChannel::table || is_closed()) return 101;
    FakeTable* t = table(table_of_path(peer.path));
    return t != nullptr && peer.user_id && t->seat_of(*peer.user_id) ? 101 : 403;
  }

  void received(FakeChannel channel, const ChannelPeer& peer, const std::string& text) {
    if (is_closed()) return;
    const Json frame = Json::parse(text, nullptr, false);
    if (frame.is_object() && frame.size() == 1 && frame.value("type", "") == "ping") return;
    const std::string table_id = channel == FakeChannel::table ? table_of_path(peer.path) : "";
    TableFrame f;
    f.direction = TableFrame::Direction::received;
    f.channel = channel;
    f.user_id = peer.user_id.value_or(0);
    f.table_id = table_id;
    f.text = text;
    log(std::move(f));
    if (channel != FakeChannel::table || !peer.user_id) return;
    FakeTable* t = table(table_id);
    if (t == nullptr) {
      channels.send_to(channel, peer.connection,
                       R"({"type":"error","code":"no_table","message":"No such table."})");
      return;
    }
    t->command(*peer.user_id, text);
    flush(table_id);
  }

  void shut_down() {
    timers.clear();
    tables.clear();
    context.reset();
  }
};

FakeTables::FakeTables(FakeGameServer& server, FakeChannels& channels, FakeTableOptions options)
    : server_(server),
      channels_(channels),
      state_(std::make_shared<State>(server, channels, options)) {
  server_.set_route_handler(
      API_TABLE, [state = state_](const HttpRequest& request) { return state->route(request); });
  ChannelHooks hooks;
  hooks.admit = [state = state_](FakeChannel channel, const ChannelPeer& peer) {
    return state->admit(channel, peer);
  };
  hooks.received = [state = state_](FakeChannel channel, const ChannelPeer& peer,
                                    const std::string& text) {
    state->received(channel, peer, text);
  };
  channels_.set_hooks(std::move(hooks));
}

FakeTables::~FakeTables() {
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
  }
  channels_.set_hooks({});
  bool done = false;
  server_.run_on_server_thread([&] {
    state_->shut_down();
    done = true;
  });
  if (!done) state_->shut_down();  // the server thread has already ended
}

void FakeTables::set_options(const FakeTableOptions& options) {
  std::lock_guard lock(state_->mutex);
  state_->options = options;
}

std::string FakeTables::create_table(int host_user) {
  std::string id;
  server_.run_on_server_thread([&] { id = state_->create(host_user); });
  return id;
}

std::optional<int> FakeTables::join_table(const std::string& table_id, int user_id) {
  std::optional<int> seat;
  server_.run_on_server_thread([&] { seat = state_->join(table_id, user_id); });
  return seat;
}

void FakeTables::leave_table(const std::string& table_id, int user_id) {
  server_.run_on_server_thread([&] { state_->leave(table_id, user_id); });
}

void FakeTables::dissolve(const std::string& table_id) {
  server_.run_on_server_thread([&] {
    if (FakeTable* t = state_->table(table_id)) {
      t->dissolve();
      state_->flush(table_id);
      state_->remove_table(table_id);
    }
  });
}

std::vector<std::string> FakeTables::table_ids() const {
  std::vector<std::string> ids;
  server_.run_on_server_thread([&] {
    for (const auto& [id, table] : state_->tables) ids.push_back(id);
  });
  return ids;
}

void FakeTables::with_table(const std::string& table_id,
                            const std::function<void(FakeTable&)>& look) {
  server_.run_on_server_thread([&] {
    if (FakeTable* t = state_->table(table_id)) {
      look(*t);
      state_->flush(table_id);
    }
  });
}

void FakeTables::inject(int user_id, FakeChannel channel, const std::string& text,
                        const std::string& table_id) {
  server_.run_on_server_thread([&] { state_->send_now(channel, user_id, table_id, text); });
}

void FakeTables::add_rule(EventRule rule) {
  std::lock_guard lock(state_->mutex);
  state_->rules.push_back({std::move(rule), 0});
}

void FakeTables::clear_rules() {
  std::lock_guard lock(state_->mutex);
  state_->rules.clear();
}

std::vector<TableFrame> FakeTables::frames() const {
  std::lock_guard lock(state_->mutex);
  return state_->record;
}

std::vector<TableFrame> FakeTables::sent_to(int user_id, FakeChannel channel) const {
  std::vector<TableFrame> out;
  for (TableFrame& f : frames())
    if (f.direction == TableFrame::Direction::sent && f.user_id == user_id && f.channel == channel)
      out.push_back(std::move(f));
  return out;
}

std::vector<TableFrame> FakeTables::received_from(int user_id) const {
  std::vector<TableFrame> out;
  for (TableFrame& f : frames())
    if (f.direction == TableFrame::Direction::received && f.user_id == user_id)
      out.push_back(std::move(f));
  return out;
}

void FakeTables::clear_record() {
  std::lock_guard lock(state_->mutex);
  state_->record.clear();
}

bool FakeTables::wait_for_event(int user_id, FakeChannel channel, const std::string& event,
                                std::size_t count, std::chrono::milliseconds timeout) const {
  return wait_until(
      [&](const std::vector<TableFrame>& record) {
        std::size_t n = 0;
        for (const TableFrame& f : record)
          if (f.direction == TableFrame::Direction::sent && f.user_id == user_id &&
              f.channel == channel && f.event() == event)
            ++n;
        return n >= count;
      },
      timeout);
}

bool FakeTables::wait_until(const std::function<bool(const std::vector<TableFrame>&)>& done,
                            std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [&] { return done(state_->record); });
}

}  // namespace testsupport
