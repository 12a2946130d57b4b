/*
 * Keeps one online table going between the server, the table's core and the screen. An entry runs
 * through enter, enter_now, a create or join call, answered and sit_down, which makes the channel
 * and holds events until the screen shows; leaving runs forget_table and then switch_back. The
 * core draws through Router, which queues its drawing behind pauses, and sends the user's moves
 * through Commands. Three counters tell what is stale: entry_ for server answers, epoch_ for
 * channel callbacks and display steps, pause_id_ for pause timers. Holds are counted, and events
 * flow again once the count is back at zero.
 */
#include <tarnwick/online/online_table.h>

#include <tarnwick/online/channel_commands.h>
#include <tarnwick/online/channel_status_log.h>
#include <tarnwick/online/seat_numbers.h>
#include <tarnwick/shell/round_state.h>

#include <services/backendlink/backendlink.h>
#include <services/backendlink/run_async.h>
#include <services/livewire/channel_event.h>
#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <stdexcept>
#include <utility>

namespace tarnwick::online {

namespace {

using Json = nlohmann::json;

// A table id as the server may send it: a whole number or a text.
std::optional<std::string> table_id_of(const Json& answer) {
  // An answer that is no object takes end() here, so the one test below covers both a wrong type
  // and a missing key. An empty text counts as no id, while the number 17 becomes "17".
  const auto it = answer.is_object() ? answer.find("table_id") : answer.end();
  if (it == answer.end()) return std::nullopt;
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return std::nullopt;
}

// The range is checked as long long before the narrowing to int, so 4294967296 is refused instead
// of being cut to 0. A seat sent as a text such as "2" also gives nullopt, which answered takes as
// not being seated.
std::optional<ServerSeat> seat_no_of(const Json& answer) {
  const auto it = answer.is_object() ? answer.find("seat_no") : answer.end();
  if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
  const long long seat = it->get<long long>();
  if (seat < 0 || seat >= SEAT_COUNT) return std::nullopt;
  return ServerSeat(static_cast<int>(seat));
}

// For log lines: a text is returned without quotes, another JSON value in its serialized form, so
// an error sent as an object stays readable.
std::string error_text(const Json& answer) {
  const auto it = answer.is_object() ? answer.find("error") : answer.end();
  if (it == answer.end()) return "no error given";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// The core's side of the table: the drawing goes to the screen in step with the pauses, the
// table's life and the popups to the owner.
class OnlineTable::Router : public OnlineTableSink {
 public:
  explicit Router(OnlineTable& t) : t_(t) {}

  void set_seat(PlayerNo p, const SeatView& seat) override {
    // Captured by value: the step may run after a pause, when the caller's references are gone.
    draw([=](OnlineTableSink& s) { s.set_seat(p, seat); });
  }
  void set_seat_label(PlayerNo p, const std::string& text) override {
    draw([=](OnlineTableSink& s) { s.set_seat_label(p, text); });
  }
  void show_play(PlayerNo p, const rulewright::Cards& cards) override {
    draw([=](OnlineTableSink& s) { s.show_play(p, cards); });
  }
  void show_call_card(PlayerNo p, rulewright::Card card, CallCardShow how) override {
    draw([=](OnlineTableSink& s) { s.show_call_card(p, card, how); });
    // The pause is queued behind the drawing, so the face-down card stays on view for 0.3 seconds
    // before the next step.
    if (how == CallCardShow::face_down) t_.pause(CALL_PAUSE);
    // Another player's anti-call is watched: its pair, then the bottom's two flights.
    if (how == CallCardShow::pair && p != THE_USER) t_.pause(FLIGHT_PAUSE);
  }
  void clear_tricks() override {
    draw([](OnlineTableSink& s) { s.clear_tricks(); });
  }
  void clear_tricks_later() override {
    draw([](OnlineTableSink& s) { s.clear_tricks_later(); });
  }
  void clear_round() override {
    draw([](OnlineTableSink& s) { s.clear_round(); });
  }
  void set_hand(const rulewright::Cards& hand) override {
    draw([=](OnlineTableSink& s) { s.set_hand(hand); });
  }
  void set_bottom(BottomShow show, const rulewright::Cards& cards) override {
    draw([=](OnlineTableSink& s) { s.set_bottom(show, cards); });
  }
  void move_bottom(PlayerNo p, BottomFlight flight) override {
    draw([=](OnlineTableSink& s) { s.move_bottom(p, flight); });
    // A flight of the whole bottom is watched before the table goes on.
    if (flight != BottomFlight::deal_card) t_.pause(FLIGHT_PAUSE);
  }
  void set_trump(const std::optional<TrumpName>& called_suit,
                 const std::optional<TrumpName>& trump_suit) override {
    draw([=](OnlineTableSink& s) { s.set_trump(called_suit, trump_suit); });
  }
  void set_attack_score(std::optional<std::int64_t> score) override {
    draw([=](OnlineTableSink& s) { s.set_attack_score(score); });
  }
  void set_message(const std::string& text) override {
    draw([=](OnlineTableSink& s) { s.set_message(text); });
  }
  void set_control(Control control, bool enabled) override {
    draw([=](OnlineTableSink& s) { s.set_control(control, enabled); });
  }
  void set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) override {
    draw([=](OnlineTableSink& s) { s.set_calling_buttons(enabled); });
  }
  void play_sound(Sound sound) override {
    // The dealing sound starts after a pause, and the table waits a while after it stopped.
    if (sound == Sound::deal_start) t_.pause(DEAL_PAUSE);
    draw([=](OnlineTableSink& s) { s.play_sound(sound); });
    if (sound == Sound::deal_stop) t_.pause(DEAL_PAUSE);
  }
  void open_turn(const TurnOpening& turn) override {
    draw([=](OnlineTableSink& s) { s.open_turn(turn); });
  }
  void close_turn(TurnKind kind) override {
    draw([=](OnlineTableSink& s) { s.close_turn(kind); });
  }
  void show_results(const RoundOutcome& outcome) override {
    // The results take the same queue as the drawing, so they open after the pictures that came
    // before them. The invitation and the join request below skip the queue and show at once.
    t_.step([this, outcome] {
      if (t_.hooks_.show_results) t_.hooks_.show_results(outcome);
    });
  }
  void show_invitation(const TableInvite& invite) override {
    if (t_.hooks_.show_invitation) t_.hooks_.show_invitation(invite);
  }
  void show_join_request(const JoinRequest& request) override {
    if (t_.hooks_.show_join_request) t_.hooks_.show_join_request(request);
  }
  // Entering and leaving do not wait for a pause to end: leaving a table clears its queued steps
  // anyway.
  void enter_table(const std::string& table_id) override { t_.enter(table_id, false); }
  void leave_dissolved_table(const std::string& message) override { t_.leave_dissolved(message); }

 private:
  // In seconds. Pauses add up, since each is itself a queued step: a watched pair drawn at 0 is
  // followed by one flight at 0.5 and the next at 1.0.
  static constexpr double CALL_PAUSE = 0.3;
  static constexpr double FLIGHT_PAUSE = 0.5;
  static constexpr double DEAL_PAUSE = 1.0;

  // The screen is looked up when the step runs, not when it is queued; while there is none, the
  // change is dropped.
  void draw(std::function<void(OnlineTableSink&)> change) {
    t_.step([this, change = std::move(change)] {
      if (t_.screen_) change(*t_.screen_);
    });
  }

  OnlineTable& t_;
};

// The commands go to the channel of the table held now; without one they are dropped.
class OnlineTable::Commands : public TableCommands {
 public:
  explicit Commands(OnlineTable& t) : t_(t) {}

  void call_card(const TrumpName& suit, ServerSeat seat_no) override {
    if (auto c = commands("call_card")) {
      c->call_card(suit, seat_no);
    } else {
      t_.tell("没有连接到牌桌，未能发送亮主。",
              "No connection to the table: the call was not sent.");
    }
  }
  void anti_call(const TrumpName& trump) override {
    if (auto c = commands("anti_call")) {
      c->anti_call(trump);
    } else {
      t_.tell("没有连接到牌桌，未能发送反主。",
              "No connection to the table: the anti-call was not sent.");
    }
  }
  // Without a channel a play, a burial or a stop leaves only a log line; the calls above also tell
  // the user.
  void play_cards(const rulewright::Cards& cards) override {
    if (auto c = commands("play_cards")) c->play_cards(cards);
  }
  void put_down_bottom(bool is_baguo, const rulewright::Cards& bottom,
                       const CallingCounts& counts) override {
    if (auto c = commands("put_down_bottom")) c->put_down_bottom(is_baguo, bottom, counts);
  }
  void stop_game() override {
    if (auto c = commands("stop_game")) c->stop_game();
  }
  // Follows the refusal flag, not the presence of a channel. A staged table has no channel and
  // still counts as reachable, so the core accepts the user's moves there and commands() drops
  // them.
  bool reachable() const override { return !t_.channel_lost_; }

 private:
  // The channel is looked up for each command, so one sent after a change of table goes to the
  // channel held at that moment.
  std::optional<ChannelCommands> commands(const char* name) const {
    if (!t_.channel_) {
      TARN_LOG_WARN("The table command {} was not sent: no table channel.", name);
      return std::nullopt;
    }
    return ChannelCommands(*t_.channel_);
  }

  OnlineTable& t_;
};

// The core takes references to the router and the commands, and the dispatcher takes the core.
// Members are built in the header's order of declaration, not in the order written here, so that
// order has to stay. The texts are kept by reference and must outlive the table.
OnlineTable::OnlineTable(OnlineTableHooks hooks, const OnlineTexts& texts)
    : hooks_(std::move(hooks)),
      texts_(texts),
      router_(std::make_unique<Router>(*this)),
      commands_(std::make_unique<Commands>(*this)),
      core_(*router_, *commands_, texts),
      dispatcher_(core_),
      alive_(std::make_shared<bool>(true)) {
  // On the dispatcher's overflow the channel is asked for the table's state; a table without a
  // channel has nobody to ask.
  dispatcher_.set_on_overflow([this] {
    if (channel_) channel_->get_table_state();
  });
}

OnlineTable::~OnlineTable() {
  *alive_ = false;
  // Dropped by hand, while everything its callbacks can reach still exists: channel_ is declared
  // ahead of the core and the dispatcher, so the automatic destruction would take it after them.
  channel_.reset();
}

// Holds nest, because a screen switch and a pause can overlap. Only the first hold and the last
// release reach the dispatcher: with both under way the count is 2, the pause's end leaves 1, and
// events go on waiting for the screen.
void OnlineTable::hold() {
  if (holds_++ == 0) dispatcher_.hold();
}

void OnlineTable::release() {
  // The count must not fall below zero. enter_now gives back all holds at once, and a screen
  // callback whose hold was among them may still come and release.
  if (holds_ == 0) return;
  if (--holds_ == 0) dispatcher_.release();
}

// The screen is made at the first entry and kept after a leave, so the hook serves only until
// then.
void OnlineTable::tell(const char* chinese, const char* english) {
  const std::string text = texts_.chinese() ? chinese : english;
  if (screen_) {
    screen_->set_message(text);
  } else if (hooks_.show_message) {
    hooks_.show_message(text);
  }
}

void OnlineTable::on_presence_event(const livewire::PresenceEvent& event) {
  dispatcher_.on_presence_event(event);
}

void OnlineTable::on_table_event(const livewire::GameTableEvent& event) {
  dispatcher_.on_table_event(event);
}

void OnlineTable::on_table_status(const std::string& status) {
  log_channel_status("table", status);
  // With no channel, or after it was given up, there is nothing left to lose: the status is logged
  // and nothing more.
  if (!channel_ || channel_lost_) return;
  // A refused table is not tried again, nor is a refused sign-in after the channel gave up.
  const bool given_up =
      status == "forbidden" || (status == "auth_failed" && channel_->has_stopped_for_good());
  if (given_up) table_lost();
}

// The order matters. The flag stays up until the next sit_down, the log line needs the table id
// that forget_table clears, and the message is handed to switch_back so that it appears once the
// single-player screen is back.
void OnlineTable::table_lost() {
  channel_lost_ = true;
  TARN_LOG_WARN("The table {} cannot be reached any more; it is left.",
                state().table_id.value_or("?"));
  forget_table(true);
  switch_back(texts_.chinese() ? "无法连接到牌桌：服务器拒绝了牌桌的连接。你已回到单人牌桌。"
                               : "The table cannot be reached: the server refused its "
                                 "connection. You are back at the single-player table.");
}

// The index is checked before it is used, so 6 or -1 returns false. Whether the button means a
// call or an anti-call is decided in the core, from the state of the round.
bool OnlineTable::call_trump(int suit_ind) {
  if (suit_ind < 0 || suit_ind > 5) return false;
  const auto name = TrumpName::of(shell::suit_and_jokers()[static_cast<std::size_t>(suit_ind)]);
  return name && core_.call_trump(*name);
}

// can_start has made sure that channel_ is set, so it is used without a further test. True means
// that the request was handed to the channel, not that a round has begun.
bool OnlineTable::start_game() {
  if (!can_start()) return false;
  channel_->start_game();
  return true;
}

bool OnlineTable::can_start() {
  if (!channel_) {
    tell("需要牌桌的服务器链接才能开始游戏。",
         "Need Table's server connection to start a new game.");
    return false;
  }
  if (channel_->table_id().empty()) {
    tell("需要牌桌号才能开始游戏。", "Need Table ID to start a new game.");
    return false;
  }
  return true;
}

void OnlineTable::stop_channel() {
  if (channel_) channel_->stop();
}

// The epoch moves first, so callbacks of the closing channel that are still to come carry an old
// number and are ignored. Unlike forget_table this neither tells the server nor clears the seat in
// the core.
void OnlineTable::close_channel() {
  ++epoch_;
  dispatcher_.set_epoch(epoch_);
  channel_.reset();
}

// Outside a pause the step runs within this call; during one it joins the queue, stamped with the
// epoch of the table it belongs to.
void OnlineTable::step(std::function<void()> step) {
  if (pausing_) {
    steps_.emplace_back(epoch_, std::move(step));
    return;
  }
  step();
}

// A queued step may itself be a pause, which sets pausing_ and so ends the loop with the rest
// still waiting. Each step is taken off the queue before it runs, because running it may change
// the queue. With epoch_ at 7, a step stamped 6 is dropped.
void OnlineTable::run_steps() {
  while (!pausing_ && !steps_.empty()) {
    auto [epoch, next] = std::move(steps_.front());
    steps_.pop_front();
    if (epoch == epoch_) next();
  }
}

// A pause asked for during another is queued and starts after it, so their times add up. It also
// takes a hold, which keeps new events back as well as drawing.
void OnlineTable::pause(double seconds) {
  step([this, seconds] {
    pausing_ = true;
    hold();
    // The timer acts only for the pause that is still current; forget_table raises pause_id_ to
    // cancel it.
    const std::uint64_t id = ++pause_id_;
    uiclock::schedule_once(
        [this, id, alive = std::weak_ptr<bool>(alive_)] {
          if (alive.expired() || id != pause_id_) return;
          pausing_ = false;
          // The waiting steps run before the hold is given back, so the older drawing is done
          // before held events add more. If one of those steps starts a new pause, its hold raises
          // the count to 2 and the release below leaves 1: events stay held.
          run_steps();
          release();
        },
        seconds);
  });
}

void OnlineTable::create_on_server(const Json& together_list, OnlineTableHooks::Answer answer) {
  if (hooks_.create_table) {
    hooks_.create_table(together_list, std::move(answer));
    return;
  }
  // With the services stopped the answer is not called, so the entry ends without a table; the
  // same holds for joining.
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (api == nullptr) {
    TARN_LOG_WARN("No table was created: the services are stopped.");
    return;
  }
  // The worker uses the plain pointer, so the client has to outlive the call. The answer goes back
  // to answered, which checks whether it is still wanted.
  backendlink::run_async([api, together_list] { return api->create_game_table(together_list); },
                         std::move(answer));
}

void OnlineTable::join_on_server(const std::string& table_id, OnlineTableHooks::Answer answer) {
  if (hooks_.join_table) {
    hooks_.join_table(table_id, std::move(answer));
    return;
  }
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (api == nullptr) {
    TARN_LOG_WARN("No table was joined: the services are stopped.");
    return;
  }
  backendlink::run_async([api, table_id] { return api->join_game_table(table_id); },
                         std::move(answer));
}

// The server's answer is discarded: the table is forgotten on this side whether or not the leave
// succeeds.
void OnlineTable::leave_on_server(const std::string& table_id) {
  if (hooks_.leave_table) {
    hooks_.leave_table(table_id);
    return;
  }
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (api == nullptr) return;
  backendlink::run_async([api, table_id] { return api->leave_game_table(table_id); }, [](Json) {});
}

void OnlineTable::ask_to_join(const std::string& table_id, const std::string& nickname) {
  // Noted before the request goes out, so a host's answer on the presence channel finds the wish
  // however early it comes.
  core_.asked_to_join(table_id);
  auto answer = [this, alive = std::weak_ptr<bool>(alive_), table_id](Json a) {
    if (!alive.expired()) join_requested(table_id, a);
  };
  if (hooks_.request_join) {
    hooks_.request_join(table_id, nickname, std::move(answer));
    return;
  }
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (api == nullptr) {
    // A failed answer is made up here, so the user reads the same message as after a request the
    // server refused.
    answer(Json{{"ok", false}});
    return;
  }
  backendlink::run_async(
      [api, table_id, nickname] { return api->request_join_game_table(table_id, nickname); },
      std::move(answer));
}

// Three outcomes: without a true "ok" the request failed; with it but no "source" the host still
// has to decide; with a "source" the user was already on the list, and "approved" enters at once.
// A numeric 1 is not equal to true in this JSON library and counts as a failure.
void OnlineTable::join_requested(const std::string& table_id, const Json& answer) {
  // A missing key reads as null, so the tests below need no separate check for it.
  const auto field = [&answer](const char* key) {
    const auto f = answer.is_object() ? answer.find(key) : answer.end();
    return f != answer.end() ? *f : Json();
  };
  const auto say = [this](const char* chinese, const char* english) {
    if (hooks_.show_message) hooks_.show_message(texts_.chinese() ? chinese : english);
  };
  // A record without a true "ok" is a failed request.
  if (field("ok") != true) {
    say("请求提交失败，稍后再试。", "Failed to submit the request. Try again later.");
    return;
  }
  if (field("source").is_null()) {
    say("请求提交成功，等待牌桌管理员回复 ...",
        "Request submitted successfully, waiting for table host to respond ...");
    return;
  }
  say("你已经在牌桌邀请名单上。", "You are already on the invitation list for the table.");
  const Json status = field("status");
  if (status == "approved") {
    enter(table_id, false);
  } else if (status == "waiting") {
    say("等待当前牌局结束...", "Waiting for current game to finish...");
  }
}

void OnlineTable::enter(std::optional<std::string> table_id, bool is_host, Json together_list) {
  // A guest must name a table; a host's table gets its id from the server's answer.
  if (!is_host && !table_id) return;
  // The number is taken before the wait in before_enter, so the latest request wins: if entry 3 is
  // still waiting when 4 is asked for, the continuation of 3 finds entry_ at 4 and does nothing.
  const std::uint64_t entry = ++entry_;
  const auto go = [this, alive = std::weak_ptr<bool>(alive_), entry, table_id, is_host,
                   together_list = std::move(together_list)] {
    if (!alive.expired() && entry == entry_) enter_now(entry, table_id, is_host, together_list);
  };
  if (hooks_.before_enter) {
    hooks_.before_enter(go);
  } else {
    go();
  }
}

void OnlineTable::enter_now(std::uint64_t entry, std::optional<std::string> table_id, bool is_host,
                            Json together_list) {
  // The table held is left before another is entered.
  if (state().table_id || channel_) {
    // Comes before the releases, so they find no event or step of the old table, and the new one
    // starts with no holds. The program stays on the multiplayer screen here, with no switch back
    // in between.
    forget_table(true);
    if (screen_) screen_->table_left();
    while (holds_ > 0) release();
  }
  // A late answer is passed on with its entry number and not dropped here, because answered may
  // have to give back the seat it brought.
  const auto done = [this, alive = std::weak_ptr<bool>(alive_), entry, table_id,
                     is_host](Json answer) {
    if (!alive.expired()) answered(entry, table_id, is_host, answer);
  };
  if (is_host) {
    create_on_server(together_list, done);
  } else {
    join_on_server(*table_id, done);
  }
}

void OnlineTable::answered(std::uint64_t entry, const std::optional<std::string>& table_id,
                           bool is_host, const Json& answer) {
  if (entry != entry_) {
    // The user has entered another table or left since: a seat this answer gave is given back.
    const auto id = is_host ? table_id_of(answer) : table_id;
    TARN_LOG_INFO("The answer of an earlier table entry came late and was ignored.");
    // The last test spares the table held now. If the user asked for table 12 twice, the late
    // first answer also names 12, and a leave would give up the seat in use.
    if (id && seat_no_of(answer) && id != state().table_id) leave_on_server(*id);
    return;
  }
  const bool zh = texts_.chinese();
  if (is_host) {
    const auto ok = answer.is_object() ? answer.find("ok") : answer.end();
    // For a host only an explicit false or 0 stops here; an answer without "ok" is judged by its
    // id and seat. A guest's answer below must carry a true "ok".
    if (ok != answer.end() && (*ok == false || *ok == 0)) {
      TARN_LOG_ERROR("Failed to create table: {}", error_text(answer));
      return;
    }
    const auto id = table_id_of(answer);
    if (!id) {
      TARN_LOG_ERROR("Failed to get table_id from response: {}", answer.dump());
      return;
    }
    const auto seat = seat_no_of(answer);
    if (!seat) {
      TARN_LOG_ERROR("Failed to get seat_no from response: {}", answer.dump());
      return;
    }
    entered(*id, *seat, true);
    return;
  }
  const auto seat = seat_no_of(answer);
  // value() throws on anything but an object, so the type is tested first.
  if (!answer.is_object() || answer.value("ok", Json()) != true || !seat) {
    TARN_LOG_WARN("Failed to join table {}.", *table_id);
    if (hooks_.warn)
      hooks_.warn(zh ? "加入牌桌" : "Join Table", zh ? "无法加入牌桌." : "Unable to join table.");
    return;
  }
  entered(*table_id, *seat, false);
}

void OnlineTable::entered(const std::string& table_id, ServerSeat seat_no, bool is_host) {
  sit_down(table_id, seat_no, is_host, true);
}

void OnlineTable::entered_staged(const std::string& table_id, ServerSeat seat_no, bool is_host) {
  sit_down(table_id, seat_no, is_host, false);
}

void OnlineTable::sit_down(const std::string& table_id, ServerSeat seat_no, bool is_host,
                           bool with_channel) {
  // The new epoch is taken before the callbacks are built, since they capture it. Once the next
  // table or a leave raises epoch_, they fall silent without having to be unhooked.
  const std::uint64_t epoch = ++epoch_;
  dispatcher_.set_epoch(epoch);
  livewire::TableOptions options;
  options.ws_path_tpl = "/ws/gametable/" + table_id + "/";
  options.ping_interval = TABLE_PING_INTERVAL;
  options.on_status = [this, epoch, alive = std::weak_ptr<bool>(alive_)](const std::string& s) {
    if (!alive.expired() && epoch == epoch_) on_table_status(s);
  };
  options.on_event = [this, epoch,
                      alive = std::weak_ptr<bool>(alive_)](const livewire::GameTableEvent& event) {
    // An event of a table left meanwhile is the old channel's last word.
    if (!alive.expired() && epoch == epoch_) on_table_event(event);
  };
  // Stays null for a staged table, so neither branch below makes a channel.
  backendlink::Backendlink* api = with_channel && hooks_.api ? hooks_.api() : nullptr;
  try {
    if (with_channel && hooks_.make_channel) {
      channel_ = hooks_.make_channel(table_id, std::move(options));
    } else if (api != nullptr) {
      channel_ =
          std::make_unique<livewire::GameTableWebSocketManager>(*api, table_id, std::move(options));
    }
    // Staged, or without the services, the table has no channel and its commands go nowhere.
  } catch (const std::invalid_argument& e) {
    // At this point no hold is taken and the core has no seat yet, so returning leaves nothing of
    // the table to undo in either.
    TARN_LOG_ERROR("The server's table id cannot be used: {}", e.what());
    if (hooks_.show_message)
      hooks_.show_message(texts_.chinese() ? "服务器给出的牌桌号无效，无法进入牌桌。"
                                           : "The server gave a table id that cannot be "
                                             "used: the table was not entered.");
    return;
  }
  channel_lost_ = false;
  core_.entered(table_id, seat_no, is_host);
  // Events wait until the table's screen shows.
  hold();
  // Started only after the core has the seat and the hold is in place: an event that comes at once
  // waits, and is then read for a seated user.
  if (channel_) channel_->start();
  const auto shown = [this, epoch, is_host, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Only the screen's work depends on the epoch. The release stands outside this test, because
    // the hold was taken for this callback even if the table has since changed.
    if (epoch == epoch_) {
      // Made once and used again for later tables.
      if (!screen_ && hooks_.make_screen_sink) screen_ = hooks_.make_screen_sink(*this);
      if (screen_) {
        screen_->table_entered();
        screen_->set_control(Control::start, is_host);
      }
    }
    release();
  };
  if (hooks_.switch_screen) {
    hooks_.switch_screen(true, shown);
  } else {
    shown();
  }
}

void OnlineTable::forget_table(bool tell_server) {
  // First everything waiting goes, with the table's epoch...
  ++epoch_;
  dispatcher_.set_epoch(epoch_);
  steps_.clear();
  // Raising pause_id_ silences the timer that would have given the pause's hold back, so the fact
  // is kept here and the hold is returned at the end.
  const bool paused = pausing_;
  pausing_ = false;
  ++pause_id_;
  if (channel_) {
    if (tell_server) leave_on_server(channel_->table_id());
    // Shared ownership lets the clock step keep the channel: the last reference goes with that
    // step, not in this call. Moving it out also leaves channel_ empty at once, so commands find
    // no channel.
    std::shared_ptr<livewire::GameTableWebSocketManager> old(std::move(channel_));
    old->disconnect();
    // Destroyed (its thread joined) outside the event being handled, which may be its own.
    uiclock::schedule_once([old] {}, 0);
  } else if (tell_server && state().table_id) {
    leave_on_server(*state().table_id);
  }
  // After the leave request, which may read the table id from the core's state.
  core_.left();
  // ...then the pause's hold is given back, against a table that holds nothing of the old one.
  if (paused) release();
}

// Events are held during the switch, and the message waits until the single-player screen shows,
// so it does not appear on the screen being left. Without a switch hook the hold and its release
// both happen within this call.
void OnlineTable::switch_back(std::optional<std::string> message) {
  if (screen_) screen_->table_left();
  hold();
  const auto shown = [this, message = std::move(message), alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    if (message && hooks_.show_message) hooks_.show_message(*message);
    release();
  };
  if (hooks_.switch_screen) {
    hooks_.switch_screen(false, shown);
  } else {
    shown();
  }
}

void OnlineTable::leave() {
  // Makes an entry still under way stale: if its answer brings a seat, answered gives it back
  // instead of sitting down.
  ++entry_;
  forget_table(true);
  switch_back(std::nullopt);
}

// entry_ is left alone, unlike in leave, so an entry already under way when the table is dissolved
// still goes through.
void OnlineTable::leave_dissolved(const std::string& message) {
  // The server closed the table itself: nobody is told of the leave.
  forget_table(false);
  switch_back(message);
}

}  // namespace tarnwick::online
