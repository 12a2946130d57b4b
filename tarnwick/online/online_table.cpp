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
  const auto it = answer.is_object() ? answer.find("table_id") : answer.end();
  if (it == answer.end()) return std::nullopt;
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return std::nullopt;
}

std::optional<int> seat_no_of(const Json& answer) {
  const auto it = answer.is_object() ? answer.find("seat_no") : answer.end();
  if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
  const long long seat = it->get<long long>();
  if (seat < 0 || seat >= SEAT_COUNT) return std::nullopt;
  return static_cast<int>(seat);
}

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
    if (how == CallCardShow::face_down) t_.pause(CALL_PAUSE);
  }
  void clear_tricks() override {
    draw([](OnlineTableSink& s) { s.clear_tricks(); });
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
  void set_trump(const std::optional<std::string>& called_suit,
                 const std::optional<TrumpName>& trump_suit) override {
    draw([=](OnlineTableSink& s) { s.set_trump(called_suit, trump_suit); });
  }
  void set_attack_score(std::optional<std::int64_t> score) override {
    draw([=](OnlineTableSink& s) { s.set_attack_score(score); });
  }
  void set_message(const std::string& text) override {
    draw([=](OnlineTableSink& s) { s.set_message(text); });
  }
  void hold_message(double seconds) override { t_.pause(seconds); }
  void set_control(Control control, bool enabled) override {
    draw([=](OnlineTableSink& s) { s.set_control(control, enabled); });
  }
  void set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) override {
    draw([=](OnlineTableSink& s) { s.set_calling_buttons(enabled); });
  }
  void play_sound(Sound sound) override {
    draw([=](OnlineTableSink& s) { s.play_sound(sound); });
    // The dealing starts, or has stopped, before the table moves on.
    if (sound == Sound::deal_start || sound == Sound::deal_stop) t_.pause(DEAL_PAUSE);
  }
  void open_turn(const TurnOpening& turn) override {
    draw([=](OnlineTableSink& s) { s.open_turn(turn); });
  }
  void close_turn(TurnKind kind) override {
    draw([=](OnlineTableSink& s) { s.close_turn(kind); });
  }
  void show_results(const RoundOutcome& outcome) override {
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
  void enter_table(const std::string& table_id) override { t_.enter(table_id, false); }
  void leave_dissolved_table(const std::string& message) override { t_.leave_dissolved(message); }

 private:
  static constexpr double CALL_PAUSE = 0.3;
  static constexpr double FLIGHT_PAUSE = 0.5;
  static constexpr double DEAL_PAUSE = 1.0;

  void draw(std::function<void(OnlineTableSink&)> change) {
    t_.step([this, change = std::move(change)] {
      if (t_.screen_) change(*t_.screen_);
    });
  }

  OnlineTable& t_;
};

// The commands go to the channel of the table held now; without one they are dropped.
class OnlineTable::ChannelSlotCommands : public TableCommands {
 public:
  explicit ChannelSlotCommands(std::unique_ptr<livewire::GameTableWebSocketManager>& slot)
      : slot_(slot) {}

  void call_card(const std::string& suit, int seat_no) override {
    if (auto c = commands("call_card")) c->call_card(suit, seat_no);
  }
  void anti_call(const TrumpName& trump) override {
    if (auto c = commands("anti_call")) c->anti_call(trump);
  }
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

 private:
  std::optional<ChannelCommands> commands(const char* name) const {
    if (!slot_) {
      TARN_LOG_WARN("The table command {} was not sent: no table channel.", name);
      return std::nullopt;
    }
    return ChannelCommands(*slot_);
  }

  std::unique_ptr<livewire::GameTableWebSocketManager>& slot_;
};

OnlineTable::OnlineTable(OnlineTableHooks hooks, const OnlineTexts& texts,
                         std::unique_ptr<livewire::GameTableWebSocketManager>& channel_slot)
    : hooks_(std::move(hooks)),
      texts_(texts),
      channel_slot_(channel_slot),
      router_(std::make_unique<Router>(*this)),
      commands_(std::make_unique<ChannelSlotCommands>(channel_slot)),
      core_(*router_, *commands_, texts),
      dispatcher_(core_),
      alive_(std::make_shared<bool>(true)) {}

OnlineTable::~OnlineTable() {
  *alive_ = false;
  channel_slot_.reset();
}

void OnlineTable::hold() {
  if (holds_++ == 0) dispatcher_.hold();
}

void OnlineTable::release() {
  if (holds_ == 0) return;
  if (--holds_ == 0) dispatcher_.release();
}

void OnlineTable::on_presence_event(const livewire::PresenceEvent& event) {
  dispatcher_.on_presence_event(event);
}

void OnlineTable::on_table_event(const livewire::GameTableEvent& event) {
  dispatcher_.on_table_event(event);
}

bool OnlineTable::call_trump(int suit_ind) {
  if (suit_ind < 0 || suit_ind > 5) return false;
  return core_.call_trump(
      std::string(shell::suit_and_jokers()[static_cast<std::size_t>(suit_ind)]));
}

void OnlineTable::step(std::function<void()> step) {
  if (pausing_) {
    steps_.push_back(std::move(step));
    return;
  }
  step();
}

void OnlineTable::run_steps() {
  while (!pausing_ && !steps_.empty()) {
    auto next = std::move(steps_.front());
    steps_.pop_front();
    next();
  }
}

void OnlineTable::pause(double seconds) {
  step([this, seconds] {
    pausing_ = true;
    hold();
    const std::uint64_t id = ++pause_id_;
    widgetry::clock::schedule_once(
        [this, id, alive = std::weak_ptr<bool>(alive_)] {
          if (alive.expired() || id != pause_id_) return;
          pausing_ = false;
          run_steps();
          release();
        },
        seconds);
  });
}

void OnlineTable::enter(std::optional<std::string> table_id, bool is_host, Json together_list) {
  if (!is_host && !table_id) return;
  const auto go = [this, alive = std::weak_ptr<bool>(alive_), table_id, is_host,
                   together_list = std::move(together_list)] {
    if (!alive.expired()) enter_now(table_id, is_host, together_list);
  };
  if (hooks_.before_enter) {
    hooks_.before_enter(go);
  } else {
    go();
  }
}

void OnlineTable::enter_now(std::optional<std::string> table_id, bool is_host, Json together_list) {
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (api == nullptr) {
    TARN_LOG_WARN("No table was entered: the services are stopped.");
    return;
  }
  const auto done = [this, alive = std::weak_ptr<bool>(alive_), table_id, is_host](Json answer) {
    if (alive.expired()) return;
    const bool zh = texts_.chinese();
    if (is_host) {
      const auto ok = answer.is_object() ? answer.find("ok") : answer.end();
      if (ok != answer.end() && *ok == false) {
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
    if (!answer.is_object() || answer.value("ok", Json()) != true || !seat) {
      TARN_LOG_WARN("Failed to join table {}.", *table_id);
      if (hooks_.warn)
        hooks_.warn(zh ? "加入牌桌" : "Join Table", zh ? "无法加入牌桌." : "Unable to join table.");
      return;
    }
    entered(*table_id, *seat, false);
  };
  // The table held is left before another is entered.
  if (state().table_id || channel_slot_) {
    const std::string old = channel_slot_ ? channel_slot_->table_id() : *state().table_id;
    backendlink::run_async([api, old] { return api->leave_game_table(old); }, [](Json) {});
    drop_channel();
    core_.left();
    if (screen_) screen_->table_left();
  }
  if (is_host) {
    backendlink::run_async([api, together_list] { return api->create_game_table(together_list); },
                           done);
  } else {
    backendlink::run_async([api, id = *table_id] { return api->join_game_table(id); }, done);
  }
}

void OnlineTable::entered(const std::string& table_id, int seat_no, bool is_host) {
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  const std::uint64_t epoch = ++epoch_;
  livewire::TableOptions options;
  options.ws_path_tpl = "/ws/gametable/" + table_id + "/";
  options.ping_interval = TABLE_PING_INTERVAL;
  options.on_status = [](const std::string& status) { log_channel_status("table", status); };
  options.on_event = [this, epoch,
                      alive = std::weak_ptr<bool>(alive_)](const livewire::GameTableEvent& event) {
    // An event of a table left meanwhile is the old channel's last word.
    if (!alive.expired() && epoch == epoch_) on_table_event(event);
  };
  try {
    // Without the services (a staged table) the table has no channel and its commands go nowhere.
    if (api != nullptr)
      channel_slot_ =
          std::make_unique<livewire::GameTableWebSocketManager>(*api, table_id, options);
  } catch (const std::invalid_argument& e) {
    TARN_LOG_ERROR("The server's table id cannot be used: {}", e.what());
    if (hooks_.show_message)
      hooks_.show_message(texts_.chinese() ? "服务器给出的牌桌号无效，无法进入牌桌。"
                                           : "The server gave a table id that cannot be "
                                             "used: the table was not entered.");
    return;
  }
  core_.entered(table_id, seat_no, is_host);
  if (hooks_.seat_changed) hooks_.seat_changed(state());
  // Events wait until the table's screen shows.
  hold();
  if (channel_slot_) channel_slot_->start();
  const auto shown = [this, epoch, is_host, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    if (epoch == epoch_) {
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

void OnlineTable::drop_channel() {
  if (!channel_slot_) return;
  ++epoch_;
  std::shared_ptr<livewire::GameTableWebSocketManager> old(std::move(channel_slot_));
  old->disconnect();
  // Destroyed (its thread joined) outside the event being handled, which may be its own.
  widgetry::clock::schedule_once([old] {}, 0);
  steps_.clear();
  if (pausing_) {
    pausing_ = false;
    ++pause_id_;
    release();
  }
}

void OnlineTable::leave() {
  backendlink::Backendlink* api = hooks_.api ? hooks_.api() : nullptr;
  if (channel_slot_ && api != nullptr) {
    const std::string id = channel_slot_->table_id();
    backendlink::run_async([api, id] { return api->leave_game_table(id); }, [](Json) {});
  }
  drop_channel();
  ++epoch_;
  core_.left();
  if (screen_) screen_->table_left();
  if (hooks_.seat_changed) hooks_.seat_changed(state());
  hold();
  const auto shown = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) release();
  };
  if (hooks_.switch_screen) {
    hooks_.switch_screen(false, shown);
  } else {
    shown();
  }
}

void OnlineTable::leave_dissolved(const std::string& message) {
  drop_channel();
  if (screen_) screen_->table_left();
  if (hooks_.seat_changed) hooks_.seat_changed(state());
  hold();
  const auto shown = [this, message, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    if (hooks_.show_message) hooks_.show_message(message);
    release();
  };
  if (hooks_.switch_screen) {
    hooks_.switch_screen(false, shown);
  } else {
    shown();
  }
}

}  // namespace tarnwick::online
