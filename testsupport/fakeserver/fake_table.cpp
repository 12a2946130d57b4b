#include <testsupport/fakeserver/fake_table.h>

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/bot/self_play.h>
#include <rulewright/rules/rules.h>

#include <algorithm>
#include <cstdio>

namespace testsupport {

using rulewright::Card;
using rulewright::Cards;
using Json = nlohmann::ordered_json;

namespace {

constexpr int SEATS = 4;
constexpr int HAND_SIZE = 25;
constexpr int FIRST_COMPUTER_CALL_STEP = 5;
constexpr int COMPUTER_CALL_SUIT_LENGTH = 5;  // a computer calls a suit it holds more of
constexpr int WINNING_SCORE = 80;
constexpr const char* TRUMP_RANK = "7";

Json notify(const std::string& event, Json payload = Json::object()) {
  Json frame = {{"type", "notify"}, {"event", event}};
  frame.update(payload);
  return frame;
}

void count_calling_card(rulewright::CallingCardCounts& counts, Card card) {
  if (card.is_joker() || card.rank() == TRUMP_RANK) ++counts[card.suit()];
}

bool is_plain_suit(std::string_view key) {
  return std::find(rulewright::SUITS.begin(), rulewright::SUITS.end(), key) !=
         rulewright::SUITS.end();
}

std::size_t count_of(const Cards& cards, Card card) {
  return static_cast<std::size_t>(std::count(cards.begin(), cards.end(), card));
}

bool holds_all(const Cards& hand, const Cards& cards) {
  return std::all_of(cards.begin(), cards.end(),
                     [&](Card c) { return count_of(cards, c) <= count_of(hand, c); });
}

void remove_each_once(Cards& hand, const Cards& cards) {
  for (Card c : cards) {
    const auto at = std::find(hand.begin(), hand.end(), c);
    if (at != hand.end()) hand.erase(at);
  }
}

bool contains(const std::vector<int>& seats, int seat) {
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

const char* phase_text(FakeTable::Phase phase) {
  switch (phase) {
    case FakeTable::Phase::idle:
      return "idle";
    case FakeTable::Phase::dealing:
      return "dealing";
    case FakeTable::Phase::burying:
      return "burying";
    case FakeTable::Phase::anti_calling:
      return "anti_calling";
    case FakeTable::Phase::playing:
      return "playing";
  }
  return "idle";
}

Json trick_json(const rulewright::Trick& trick) {
  Json out = Json::array();
  for (const auto& [player, cards] : trick) out.push_back(Json::array({player, cards_json(cards)}));
  return out;
}

}  // namespace

Json cards_json(const Cards& cards) {
  Json out = Json::array();
  for (Card c : cards) out.push_back(Json::array({std::string(c.rank()), std::string(c.suit())}));
  return out;
}

Json counts_json(const rulewright::CallingCardCounts& counts) {
  Json out = Json::object();
  for (std::string_view key : rulewright::CallingCardCounts::KEYS)
    out[std::string(key)] = counts[key];
  return out;
}

std::optional<Cards> cards_from_json(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::vector<std::string>> texts;
  for (const Json& card : value) {
    if (!card.is_array() || card.size() != 2 || !card[0].is_string() || !card[1].is_string())
      return std::nullopt;
    texts.push_back({card[0].get<std::string>(), card[1].get<std::string>()});
  }
  try {
    return rulewright::freeze_cards(texts);
  } catch (const rulewright::RulesError&) {
    return std::nullopt;
  }
}

FakeTable::FakeTable(std::string table_id, FakeTableOptions options)
    : id_(std::move(table_id)), options_(options) {
  for (int s = 0; s < SEATS; ++s) records_.emplace_back(s, rulewright::NO_TRUMP_SUIT, TRUMP_RANK);
}

std::optional<int> FakeTable::seat_user(int user_id, const std::string& nickname,
                                        const std::string& avatar, int title_level) {
  if (auto held = seat_of(user_id)) return held;
  if (phase_ != Phase::idle) return std::nullopt;
  for (int s = 0; s < SEATS; ++s) {
    if (seats_[static_cast<std::size_t>(s)].is_client()) continue;
    seats_[static_cast<std::size_t>(s)] = {user_id, nickname, avatar, title_level};
    if (manager_seat_ < 0) manager_seat_ = s;
    send_table({{"type", "table_seat_update"},
                {"action", "joined"},
                {"seat_no", s},
                {"nickname", nickname},
                {"avatar", avatar},
                {"title_level", title_level}});
    return s;
  }
  return std::nullopt;
}

void FakeTable::unseat(int user_id) {
  const auto seat = seat_of(user_id);
  if (!seat) return;
  const int s = *seat;
  const std::string nickname = seats_[static_cast<std::size_t>(s)].nickname;
  seats_[static_cast<std::size_t>(s)] = TableSeat{};
  Json frame = {
      {"type", "table_seat_update"}, {"action", "left"}, {"seat_no", s}, {"nickname", nickname}};
  if (manager_seat_ == s) {
    manager_seat_ = -1;
    for (int other = 0; other < SEATS; ++other) {
      if (seats_[static_cast<std::size_t>(other)].is_client()) {
        manager_seat_ = other;
        frame["new_host_seat_no"] = other;
        break;
      }
    }
  }
  send_table(std::move(frame));
  if (client_count() == 0) {
    phase_ = Phase::idle;
    clear_pending();
  } else if (is_awaited(s) && pending_) {
    // The computer player that takes the seat over answers the open turn at once.
    pending_ms_ = 0;
    ++pending_id_;
  }
}

std::optional<int> FakeTable::seat_of(int user_id) const {
  for (int s = 0; s < SEATS; ++s)
    if (user_id != 0 && seats_[static_cast<std::size_t>(s)].user_id == user_id) return s;
  return std::nullopt;
}

int FakeTable::client_count() const {
  return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                        [](const TableSeat& s) { return s.is_client(); }));
}

std::vector<int> FakeTable::client_users() const {
  std::vector<int> out;
  for (const TableSeat& s : seats_)
    if (s.is_client()) out.push_back(s.user_id);
  return out;
}

std::string FakeTable::nickname_of(int seat) const {
  const TableSeat& s = seats_.at(static_cast<std::size_t>(seat));
  return s.is_client() ? s.nickname : "Computer " + std::to_string(seat);
}

void FakeTable::send_table(Json frame, std::optional<int> user_id) {
  outbox_.push_back({TableOutgoing::Channel::table, user_id, std::move(frame)});
}

void FakeTable::send_presence(int seat, Json frame) {
  const TableSeat& s = seats_.at(static_cast<std::size_t>(seat));
  if (s.is_client())
    outbox_.push_back({TableOutgoing::Channel::presence, s.user_id, std::move(frame)});
}

void FakeTable::refuse(int user_id, const std::string& code, const std::string& message) {
  send_table({{"type", "error"}, {"code", code}, {"message", message}}, user_id);
}

void FakeTable::schedule(int delay_ms, std::function<void()> step) {
  pending_ = std::move(step);
  pending_ms_ = std::max(0, delay_ms);
  ++pending_id_;
}

void FakeTable::clear_pending() {
  pending_ = nullptr;
  ++pending_id_;
}

std::optional<int> FakeTable::pending_delay_ms() const {
  if (!pending_) return std::nullopt;
  return pending_ms_;
}

void FakeTable::run_pending() {
  auto step = std::move(pending_);
  pending_ = nullptr;
  if (!step) return;
  try {
    step();
  } catch (const std::exception& e) {
    // The server's own failure: the members are told and the round is over.
    std::fprintf(stderr, "FakeTable %s: a step failed: %s\n", id_.c_str(), e.what());
    phase_ = Phase::idle;
    clear_pending();
    send_table(notify("game.crashed"));
  }
}

std::vector<TableOutgoing> FakeTable::take_output() { return std::exchange(outbox_, {}); }

bool FakeTable::is_awaited(int seat) const {
  switch (phase_) {
    case Phase::burying:
      return burier_ == seat;
    case Phase::anti_calling:
      return asked_anti_seat_ == seat;
    case Phase::playing:
      return current_ == seat;
    default:
      return false;
  }
}

// ---- Commands ----

void FakeTable::command(int user_id, const std::string& text) {
  const Json frame = Json::parse(text, nullptr, false);
  if (!frame.is_object() || !frame.contains("type") || !frame["type"].is_string()) {
    refuse(user_id, "bad_frame", "A command is a JSON object with a text \"type\".");
    return;
  }
  const std::string type = frame["type"].get<std::string>();
  if (type == "get_table_state") {
    send_table(table_state(user_id), user_id);
    return;
  }
  const auto seat = seat_of(user_id);
  if (!seat) {
    refuse(user_id, "not_seated", "You have no seat at this table.");
    return;
  }
  try {
    if (type == "start_game") {
      on_start_game(user_id);
    } else if (type == "call_card") {
      on_call_card(*seat, frame);
    } else if (type == "put_down_bottom") {
      on_put_down_bottom(*seat, frame);
    } else if (type == "anti_call") {
      on_anti_call(*seat, frame);
    } else if (type == "play_cards") {
      on_play_cards(*seat, frame);
    } else if (type == "stop_game") {
      on_stop_game(user_id);
    } else {
      refuse(user_id, "unknown_command", "Unknown command \"" + type + "\".");
    }
  } catch (const std::exception& e) {
    refuse(user_id, "server_error", e.what());
  }
}

void FakeTable::on_start_game(int user_id) {
  if (seat_of(user_id) != manager_seat_) {
    refuse(user_id, "not_manager", "Only the table manager starts a round.");
    return;
  }
  if (phase_ != Phase::idle) {
    send_table(notify("table.not_ready"), user_id);
    return;
  }
  start_round();
}

void FakeTable::on_call_card(int seat, const Json& frame) {
  const int user = seats_[static_cast<std::size_t>(seat)].user_id;
  if (phase_ != Phase::dealing) return refuse(user, "wrong_phase", "No call outside the deal.");
  if (host_) return refuse(user, "already_called", "A suit has been called already.");
  const auto seat_no = frame.find("seat_no");
  if (seat_no == frame.end() || !seat_no->is_number_integer() || seat_no->get<int>() != seat)
    return refuse(user, "wrong_seat", "\"seat_no\" is not your seat.");
  const auto suit = frame.find("suit");
  if (suit == frame.end() || !suit->is_string() || !is_plain_suit(suit->get<std::string>()))
    return refuse(user, "bad_suit", "\"suit\" is not one of the four suits.");
  const std::string called = suit->get<std::string>();
  if (records_[static_cast<std::size_t>(seat)].calling_card_counts[called] < 1)
    return refuse(user, "no_calling_card", "You hold no 7 of that suit.");
  make_call(seat, called, false);
}

void FakeTable::on_put_down_bottom(int seat, const Json& frame) {
  const int user = seats_[static_cast<std::size_t>(seat)].user_id;
  if (phase_ != Phase::burying) return refuse(user, "wrong_phase", "No burial now.");
  if (burier_ != seat) return refuse(user, "wrong_seat", "The bottom is not yours to bury.");
  const auto flag = frame.find("is_baguo");
  const auto cards = frame.find("bottom_cards");
  if (flag == frame.end() || !flag->is_boolean() || cards == frame.end())
    return refuse(user, "bad_payload", "\"is_baguo\" and \"bottom_cards\" are required.");
  const auto buried = cards_from_json(*cards);
  if (!buried) return refuse(user, "bad_payload", "\"bottom_cards\" holds no list of cards.");
  if (buried->size() != 8) return refuse(user, "bad_burial", "A burial is exactly 8 cards.");
  const Cards& hand = records_[static_cast<std::size_t>(seat)].hand;
  if (!holds_all(hand, *buried)) return refuse(user, "not_held", "You do not hold those cards.");
  const Card called_card(TRUMP_RANK, *called_suit_);
  if (count_of(*buried, called_card) >= 2)
    return refuse(user, "bad_burial", "Both called cards may not be buried.");
  if (!burial_after_anti_call_) {
    const bool baguo = is_baguo_ && count_of(*buried, called_card) > 0;
    if (flag->get<bool>() != baguo)
      return refuse(user, "bad_payload", "\"is_baguo\" does not match the burial.");
  }
  clear_pending();
  finish_burial(*buried);
}

void FakeTable::on_anti_call(int seat, const Json& frame) {
  const int user = seats_[static_cast<std::size_t>(seat)].user_id;
  if (phase_ != Phase::anti_calling || asked_anti_seat_ != seat)
    return refuse(user, "wrong_phase", "You are not asked to anti-call.");
  const auto option = frame.find("anti_called_trump");
  const auto& offered = anti_queue_.at(anti_index_).second;
  if (option == frame.end() || !option->is_string() ||
      std::find(offered.begin(), offered.end(), option->get<std::string>()) == offered.end())
    return refuse(user, "bad_option", "\"anti_called_trump\" is not one you were offered.");
  clear_pending();
  accept_anti_call(seat, option->get<std::string>());
}

void FakeTable::on_play_cards(int seat, const Json& frame) {
  const int user = seats_[static_cast<std::size_t>(seat)].user_id;
  if (phase_ != Phase::playing) return refuse(user, "wrong_phase", "No play now.");
  if (current_ != seat) return refuse(user, "wrong_seat", "It is not your turn.");
  const auto field = frame.find("cards_played");
  const auto cards = field == frame.end() ? std::nullopt : cards_from_json(*field);
  if (!cards || cards->empty())
    return refuse(user, "bad_payload", "\"cards_played\" holds no list of cards.");
  const Cards& hand = records_[static_cast<std::size_t>(seat)].hand;
  if (!holds_all(hand, *cards)) return refuse(user, "not_held", "You do not hold those cards.");
  std::string fault;
  if (trick_.empty()) {
    if (!rulewright::is_valid_lead(*cards, trump_suit_, TRUMP_RANK)) {
      fault = "invalid_lead";
    } else if (const auto pattern = rulewright::detect_pattern(*cards, trump_suit_, TRUMP_RANK);
               rulewright::is_flush_pattern(pattern)) {
      std::vector<Cards> hands;
      for (const auto& r : records_) hands.push_back(r.hand);
      const auto check =
          rulewright::is_valid_flush_lead(pattern, *cards, seat, hands, trump_suit_, TRUMP_RANK);
      if (check.message != rulewright::FLUSH_SUCCESS) fault = "invalid_lead";
    }
  } else if (!rulewright::is_valid_follow(hand, trick_.front().second, *cards, trump_suit_,
                                          TRUMP_RANK)) {
    fault = "invalid_follow";
  }
  if (!fault.empty()) {
    if (options_.invalid_play_ends_round)
      return end_round_early(notify("round.ended", {{"reason", "invalid_play"}}));
    return refuse(
        user, fault,
        fault == "invalid_lead" ? "That lead is not allowed." : "That follow is not allowed.");
  }
  clear_pending();
  accept_play(seat, *cards);
}

void FakeTable::on_stop_game(int user_id) {
  if (seat_of(user_id) != manager_seat_ || phase_ == Phase::idle) return;
  end_round_early(notify("round.ended", {{"reason", "stopped"}}));
}

void FakeTable::dissolve() {
  phase_ = Phase::idle;
  clear_pending();
  send_table({{"type", "table_dissolved"}});
}

// ---- The round ----

void FakeTable::start_round() {
  ++round_no_;
  std::mt19937_64 rng(options_.seed + static_cast<std::uint64_t>(round_no_ - 1));
  Cards deck = rulewright::create_deck();
  auto [hands, bottom] = rulewright::deal_cards(deck, rng);
  for (int s = 0; s < SEATS; ++s) {
    dealt_[static_cast<std::size_t>(s)] = hands[static_cast<std::size_t>(s)];
    records_[static_cast<std::size_t>(s)] =
        rulewright::PlayerRecord(s, rulewright::NO_TRUMP_SUIT, TRUMP_RANK);
  }
  bottom_ = bottom;
  deal_steps_ = 0;
  host_.reset();
  called_suit_.reset();
  trump_suit_ = rulewright::NO_TRUMP_SUIT;
  is_baguo_ = false;
  burier_.reset();
  anti_round_ = 0;
  anti_queue_.clear();
  asked_anti_seat_.reset();
  anti_called_trump_.reset();
  last_anti_caller_.reset();
  defense_.clear();
  attack_.clear();
  is_1v3_ = false;
  partner_revealed_ = false;
  trick_.clear();
  seat_points_ = {};
  attack_points_ = 0;
  tricks_done_ = 0;
  send_table(notify("table.started"));
  send_table(notify("deal.started"));
  phase_ = Phase::dealing;
  schedule(options_.deal_step_ms, [this] { deal_step(); });
}

void FakeTable::deal_step() {
  for (int s = 0; s < SEATS; ++s) {
    auto& record = records_[static_cast<std::size_t>(s)];
    const Card card = dealt_[static_cast<std::size_t>(s)][static_cast<std::size_t>(deal_steps_)];
    record.hand.push_back(card);
    count_calling_card(record.calling_card_counts, card);
  }
  ++deal_steps_;
  for (int s = 0; s < SEATS; ++s) {
    const auto& record = records_[static_cast<std::size_t>(s)];
    send_presence(s, notify("card.dealt",
                            {{"hand", cards_json(record.hand)},
                             {"calling_card_counts", counts_json(record.calling_card_counts)}}));
  }
  if (!host_ && deal_steps_ >= FIRST_COMPUTER_CALL_STEP) computer_calls();
  if (deal_steps_ < HAND_SIZE) {
    schedule(options_.deal_step_ms, [this] { deal_step(); });
  } else {
    finish_deal();
  }
}

void FakeTable::computer_calls() {
  for (int s = 0; s < SEATS; ++s) {
    if (seats_[static_cast<std::size_t>(s)].is_client()) continue;
    const auto& record = records_[static_cast<std::size_t>(s)];
    for (std::string_view suit : rulewright::SUITS) {
      if (record.calling_card_counts[suit] != 1) continue;
      const auto length = std::count_if(record.hand.begin(), record.hand.end(),
                                        [suit](Card c) { return c.suit() == suit; });
      if (length > COMPUTER_CALL_SUIT_LENGTH) return make_call(s, std::string(suit), false);
    }
  }
}

void FakeTable::make_call(int seat, const std::string& suit, bool assigned) {
  host_ = seat;
  called_suit_ = suit;
  send_table(
      notify(assigned ? "card.assigned" : "card.called",
             {{"called_suit", suit}, {"host_player", seat}, {"nickname", nickname_of(seat)}}));
}

void FakeTable::finish_deal() {
  if (!host_ && options_.assign_when_no_call) {
    for (int s = 0; s < SEATS && !host_; ++s) {
      for (std::string_view suit : rulewright::SUITS) {
        if (records_[static_cast<std::size_t>(s)].calling_card_counts[suit] == 1) {
          make_call(s, std::string(suit), true);
          break;
        }
      }
    }
  }
  if (!host_) return end_round_early(notify("round.ended", {{"reason", "no_call"}}));
  for (int s = 0; s < SEATS; ++s)
    send_presence(s, notify("deal.finished",
                            {{"hand", cards_json(records_[static_cast<std::size_t>(s)].hand)}}));
  send_table(notify("deal.finished", {{"host_player", *host_}}));
  start_burial(*host_, false);
}

void FakeTable::start_burial(int seat, bool after_anti_call) {
  auto& record = records_[static_cast<std::size_t>(seat)];
  for (Card c : bottom_) count_calling_card(record.calling_card_counts, c);
  record.hand =
      rulewright::pickup_bottom(record.hand, bottom_, rulewright::NO_TRUMP_SUIT, TRUMP_RANK).first;
  if (!after_anti_call) is_baguo_ = count_of(record.hand, Card(TRUMP_RANK, *called_suit_)) >= 2;
  burier_ = seat;
  burial_after_anti_call_ = after_anti_call;
  phase_ = Phase::burying;
  if (!seats_[static_cast<std::size_t>(seat)].is_client()) {
    schedule(options_.bot_delay_ms, [this] { computer_burial(); });
    return;
  }
  if (after_anti_call) {
    send_presence(seat, notify("anti_call.called",
                               {{"hand", cards_json(record.hand)},
                                {"calling_card_counts", counts_json(record.calling_card_counts)},
                                {"anti_called_trump", *anti_called_trump_},
                                {"anti_suits", anti_queue_.at(anti_index_).second}}));
  } else {
    send_presence(seat, notify("card.bottom",
                               {{"hand", cards_json(record.hand)},
                                {"is_baguo", is_baguo_},
                                {"calling_card_counts", counts_json(record.calling_card_counts)}}));
  }
  schedule(options_.bottom_timeout_ms, [this] { burial_timeout(); });
}

void FakeTable::burial_timeout() {
  const int seat = *burier_;
  auto& record = records_[static_cast<std::size_t>(seat)];
  const Cards buried =
      rulewright::discard_bottom(record.hand, rulewright::NO_TRUMP_SUIT, TRUMP_RANK).second;
  Cards kept = record.hand;
  remove_each_once(kept, buried);
  send_presence(seat, notify("bottom.timeout", {{"hand", cards_json(kept)}}));
  finish_burial(buried);
}

void FakeTable::computer_burial() {
  auto& record = records_[static_cast<std::size_t>(*burier_)];
  bool baguo = is_baguo_ && !burial_after_anti_call_;
  if (baguo) {
    const auto possible_trumps = std::count_if(record.hand.begin(), record.hand.end(), [&](Card c) {
      return c.is_joker() || c.rank() == TRUMP_RANK || c.suit() == *called_suit_;
    });
    if (possible_trumps >= 15) baguo = false;
  }
  const Cards buried = rulewright::discard_bottom(record.hand, rulewright::NO_TRUMP_SUIT,
                                                  TRUMP_RANK, baguo, *called_suit_)
                           .second;
  finish_burial(buried);
}

void FakeTable::finish_burial(const Cards& buried) {
  const int seat = *burier_;
  remove_each_once(records_[static_cast<std::size_t>(seat)].hand, buried);
  bottom_ = buried;
  burier_.reset();
  if (burial_after_anti_call_) {
    if (anti_round_ == 1) return start_anti_round(2);
    return reveal();
  }
  is_baguo_ = is_baguo_ && count_of(buried, Card(TRUMP_RANK, *called_suit_)) > 0;
  send_table(notify("card.bottom", {{"host_player", seat}}));
  start_anti_round(1);
}

void FakeTable::start_anti_round(int round) {
  anti_round_ = round;
  anti_queue_.clear();
  anti_index_ = 0;
  const int standing =
      anti_called_trump_ ? rulewright::anti_call_suit_value(*anti_called_trump_) : 0;
  for (int i = 0; i < SEATS; ++i) {
    const int s = (*host_ + i) % SEATS;
    if ((round == 1 && s == *host_) || last_anti_caller_ == s) continue;
    std::vector<std::string> options;
    for (std::string_view key : rulewright::CallingCardCounts::KEYS) {
      if (records_[static_cast<std::size_t>(s)].calling_card_counts[key] == 2 &&
          rulewright::anti_call_suit_value(key) > standing)
        options.emplace_back(key);
    }
    if (!options.empty()) anti_queue_.emplace_back(s, std::move(options));
  }
  phase_ = Phase::anti_calling;
  if (round == 1 || !anti_queue_.empty()) send_table(notify("anti_call.waiting"));
  ask_next_anti_caller();
}

void FakeTable::ask_next_anti_caller() {
  asked_anti_seat_.reset();
  for (; anti_index_ < anti_queue_.size(); ++anti_index_) {
    const auto& [seat, options] = anti_queue_[anti_index_];
    if (seats_[static_cast<std::size_t>(seat)].is_client()) {
      asked_anti_seat_ = seat;
      send_presence(seat, notify("anti_call.calling", {{"anti_suits", options}}));
      schedule(options_.anti_call_timeout_ms, [this] {
        ++anti_index_;
        ask_next_anti_caller();
      });
      return;
    }
    const auto choice = rulewright::check_anti_call(
        options, records_[static_cast<std::size_t>(seat)].hand,
        anti_called_trump_ ? std::optional<std::string_view>(*anti_called_trump_) : std::nullopt,
        false);
    if (choice.able_anti_call) {
      const int s = seat;
      const std::string option = choice.anti_call_suits.front();
      schedule(options_.bot_delay_ms, [this, s, option] { accept_anti_call(s, option); });
      return;
    }
  }
  end_anti_round();
}

void FakeTable::accept_anti_call(int seat, const std::string& option) {
  asked_anti_seat_.reset();
  anti_called_trump_ = option;
  last_anti_caller_ = seat;
  send_table(
      notify("anti_call.called",
             {{"player", seat}, {"anti_called_trump", option}, {"nickname", nickname_of(seat)}}));
  start_burial(seat, true);
}

void FakeTable::end_anti_round() {
  if (anti_round_ == 1) {
    send_table(notify("anti_call.none"));
    if (is_baguo_)
      return end_round_early(
          notify("round.ended", {{"reason", "baguo"}, {"bottom_cards", cards_json(bottom_)}}));
  }
  reveal();
}

void FakeTable::reveal() {
  const std::string trump = anti_called_trump_.value_or(*called_suit_);
  trump_suit_ = rulewright::TrumpSuit(trump);
  send_table(
      notify("called_card.reveal",
             {{"called_suit", *called_suit_}, {"trump_suit", trump}, {"host_player", *host_}}));
  for (auto& record : records_) {
    record.trump_suit = trump_suit_;
    record.hand = rulewright::sort_cards(record.hand, trump_suit_, TRUMP_RANK);
    record.is_anti_called = anti_called_trump_.has_value();
  }
  try {
    auto result = rulewright::find_partners(records_, Card(TRUMP_RANK, *called_suit_));
    defense_ = std::get<1>(result);
    attack_ = std::get<2>(result);
  } catch (const rulewright::RulesError&) {
    defense_ = {*host_};  // nobody holds the called card: the host plays alone
    attack_.clear();
    for (int s = 0; s < SEATS; ++s)
      if (s != *host_) attack_.push_back(s);
  }
  is_1v3_ = defense_.size() == 1;
  phase_ = Phase::playing;
  leader_ = *host_;
  start_trick();
}

void FakeTable::start_trick() {
  trick_.clear();
  send_table(notify("trick.started"));
  current_ = leader_;
  ask_play();
}

void FakeTable::ask_play() {
  const int seat = current_;
  if (!seats_[static_cast<std::size_t>(seat)].is_client()) {
    schedule(options_.bot_delay_ms, [this] { computer_play(); });
    return;
  }
  Json hands = Json::array();
  for (const auto& record : records_) hands.push_back(cards_json(record.hand));
  send_presence(seat, notify("card.play", {{"saved_hands", hands}, {"trick", trick_json(trick_)}}));
  schedule(options_.play_timeout_ms, [this] { computer_play(); });
}

void FakeTable::computer_play() { accept_play(current_, computer_choice(current_)); }

Cards FakeTable::computer_choice(int seat) const {
  const rulewright::RuleBasedBot bot(records_[static_cast<std::size_t>(seat)]);
  Cards cards = bot.play(trick_);
  if (!trick_.empty()) {
    if (cards.size() > trick_.front().second.size()) cards.resize(trick_.front().second.size());
    return cards;
  }
  const auto pattern = rulewright::detect_pattern(cards, trump_suit_, TRUMP_RANK);
  if (rulewright::is_flush_pattern(pattern)) {
    std::vector<Cards> hands;
    for (const auto& r : records_) hands.push_back(r.hand);
    auto check =
        rulewright::is_valid_flush_lead(pattern, cards, seat, hands, trump_suit_, TRUMP_RANK);
    if (check.message != rulewright::FLUSH_SUCCESS) cards = std::move(check.cards);
  }
  return cards;
}

void FakeTable::accept_play(int seat, const Cards& cards) {
  auto& record = records_[static_cast<std::size_t>(seat)];
  remove_each_once(record.hand, cards);
  trick_.emplace_back(seat, cards);
  send_table(
      notify("card.played",
             {{"player", seat}, {"trick_leader", leader_}, {"played_cards", cards_json(cards)}}));
  const Card called_card(TRUMP_RANK, *called_suit_);
  if (!partner_revealed_ && count_of(cards, called_card) > 0 && contains(defense_, seat) &&
      (seat != *host_ || is_1v3_)) {
    partner_revealed_ = true;
    send_table(notify("partner.revealed",
                      {{"player", seat}, {"is_1v3", is_1v3_}, {"host_player", *host_}}));
  }
  if (trick_.size() < SEATS) {
    current_ = (current_ + 1) % SEATS;
    ask_play();
  } else {
    finish_trick();
  }
}

void FakeTable::finish_trick() {
  const int winner = rulewright::get_winner(trick_, trump_suit_, TRUMP_RANK);
  const int points = rulewright::calculate_score(trick_);
  seat_points_[static_cast<std::size_t>(winner)] += points;
  if (contains(attack_, winner)) attack_points_ += points;
  ++tricks_done_;
  if (partner_revealed_) {
    send_table(notify("score.total", {{"total_attack_score", attack_points_}}));
  } else {
    send_table(notify("score.update", {{"scores", seat_points_}}));
  }
  leader_ = winner;
  if (records_[0].hand.empty()) return end_round("finished");
  start_trick();
}

void FakeTable::end_round(const std::string& reason) {
  std::int64_t total = attack_points_;
  if (contains(attack_, leader_)) {
    const int bottom_points = rulewright::calculate_score({{leader_, bottom_}});
    const int lead_length = static_cast<int>(trick_.front().second.size());
    total = rulewright::calculate_total_score(attack_points_, bottom_points, lead_length);
  }
  send_table(notify("show.bottom", {{"bottom_cards", cards_json(bottom_)}}));
  send_table(notify("score.total", {{"total_attack_score", total}}));
  send_table(notify("round.winner", {{"host_wins", total < WINNING_SCORE}}));
  for (int s = 0; s < SEATS; ++s) {
    const bool attacker = contains(attack_, s);
    send_presence(s, notify("round.result", {{"is_winner", attacker == (total >= WINNING_SCORE)},
                                             {"is_1v3", is_1v3_},
                                             {"total_attack_score", total},
                                             {"num_user", client_count()}}));
  }
  end_round_early(notify("round.ended", {{"reason", reason}}));
}

void FakeTable::end_round_early(Json frame) {
  phase_ = Phase::idle;
  clear_pending();
  burier_.reset();
  asked_anti_seat_.reset();
  send_table(std::move(frame));
}

// ---- State ----

Json FakeTable::table_state(int user_id) const {
  Json seats = Json::object();
  for (int s = 0; s < SEATS; ++s) {
    const TableSeat& seat = seats_[static_cast<std::size_t>(s)];
    seats[std::to_string(s)] = {
        {"user_id", seat.is_client() ? Json(seat.user_id) : Json(nullptr)},
        {"nickname", nickname_of(s)},
        {"avatar", seat.is_client() ? Json(seat.avatar) : Json(nullptr)},
        {"title_level", seat.is_client() ? Json(seat.title_level) : Json(nullptr)}};
  }
  Json state = {{"type", "table_state"},
                {"table_id", id_},
                {"seats", seats},
                {"manager_seat_no", manager_seat_ < 0 ? Json(nullptr) : Json(manager_seat_)}};
  if (phase_ == Phase::idle) {
    state["round"] = nullptr;
    return state;
  }
  const auto own = seat_of(user_id);
  Json counts = Json::array();
  for (const auto& record : records_) counts.push_back(record.hand.size());
  const auto opt = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
  std::string awaiting;
  if (own && is_awaited(*own)) {
    awaiting = phase_ == Phase::burying        ? "burial"
               : phase_ == Phase::anti_calling ? "anti_call"
                                               : "play";
  }
  state["round"] = {
      {"phase", phase_text(phase_)},
      {"round_no", round_no_},
      {"host_player", opt(host_)},
      {"called_suit", opt(called_suit_)},
      {"trump_suit",
       phase_ == Phase::playing ? Json(std::string(*trump_suit_.text())) : Json(nullptr)},
      {"trump_rank", TRUMP_RANK},
      {"anti_called_trump", opt(anti_called_trump_)},
      {"partner_revealed", partner_revealed_},
      {"is_1v3", is_1v3_},
      {"hand", own ? cards_json(records_[static_cast<std::size_t>(*own)].hand) : Json::array()},
      {"hand_counts", counts},
      {"trick_leader", phase_ == Phase::playing ? Json(leader_) : Json(nullptr)},
      {"current_player", phase_ == Phase::playing ? Json(current_) : Json(nullptr)},
      {"trick", trick_json(trick_)},
      {"tricks_played", tricks_done_},
      {"scores", seat_points_},
      {"total_attack_score", attack_points_},
      {"awaiting", awaiting.empty() ? Json(nullptr) : Json(awaiting)}};
  return state;
}

}  // namespace testsupport
