/*
 * Lets a test drive the tables of the fake server, bend the events they send and read back the
 * frames that passed. The constructor ties the table route and the channel hooks to one shared
 * State, which holds the tables, rules, options and record. Calls that touch a table run on the
 * server thread and hand results back through captured locals, so they count on that work being
 * finished when run_on_server_thread returns. Rules, options and the record are reached under the
 * State's mutex instead, and the wait methods sleep on its condition variable.
 */
#include <testsupport/fakeserver/fake_tables_state.h>

namespace testsupport {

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

EventRule EventRule::held(std::string event) {
  EventRule r;
  r.event = std::move(event);
  r.action = Action::hold;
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

// Narrows a copy and leaves the original alone, as on and nth do, so calls can be chained:
// held("card.play").to_user(7).nth(2).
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

// Parsing with exceptions off: text that is not JSON gives a discarded value instead of a throw.
Json TableFrame::json() const { return Json::parse(text, nullptr, false); }

std::string TableFrame::event() const { return event_of(json()); }

FakeTables::FakeTables(FakeGameServer& server, FakeChannels& channels, FakeTableOptions options)
    : server_(server),
      channels_(channels),
      state_(std::make_shared<State>(server, channels, options)) {
  // The handler and the hooks own a share of the State, not a pointer to this object, so a call
  // that arrives late still finds it alive.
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

// Marks the State closed, unhooks the channels, then shuts the tables down. The mutex is released
// before the later calls, because work on the server thread that takes it would otherwise block
// while this thread waits.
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

// A FakeTable keeps its own copy of the options, so tables that already exist go on with theirs.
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

// The order matters: dissolve leaves its last frames in the table's outbox, and flush must send
// them before the table is removed. An unknown id does nothing.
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

// look runs on the server thread, and what it makes the table say is flushed right after. With an
// unknown id look is not called; the reference must not be kept.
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

std::size_t FakeTables::held_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->held_by_test;
}

void FakeTables::release_held() {
  server_.run_on_server_thread([&] { state_->release_held_by_test(); });
}

std::vector<TableFrame> FakeTables::frames() const {
  std::lock_guard lock(state_->mutex);
  return state_->record;
}

std::vector<TableFrame> FakeTables::sent_to(int user_id, FakeChannel channel) const {
  std::vector<TableFrame> out;
  // frames() returns a copy, so moving out of it leaves the record whole.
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

// Counts from the start of the record, not from this call: an event sent earlier counts too,
// unless clear_record came between. A count of 0 succeeds at once.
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

// done runs with the mutex held, so it must use the record it is given and not call frames() or
// other methods that lock. It is tested before the first wait, and its last result is returned on
// a time-out.
bool FakeTables::wait_until(const std::function<bool(const std::vector<TableFrame>&)>& done,
                            std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [&] { return done(state_->record); });
}

}  // namespace testsupport
