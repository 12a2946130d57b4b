/*
 * Holds one table's seats and round state, checks client commands against them and describes them
 * as JSON. command() parses a text and routes it by type to a handler, which tests it against
 * phase_ and the sender's seat before it changes the round. Nothing is transmitted or timed here:
 * frames gather in outbox_ until take_output hands them over, and at most one delayed step waits
 * in pending_ until run_pending is called. Handlers that accept a burial, an anti-call or a play
 * drop the waiting step first, so it cannot act on a turn that is already answered.
 */
#include <testsupport/fakeserver/fake_table.h>
#include <testsupport/fakeserver/fake_table_detail.h>

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/bot/self_play.h>
#include <rulewright/rules/rules.h>

#include <algorithm>
#include <cstdio>

namespace testsupport {

using rulewright::Card;
using rulewright::Cards;
using Json = nlohmann::ordered_json;
using namespace fake_table_detail;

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

// Accepts an array of [rank, suit] text pairs and gives no value for anything else. Shape is
// tested here, while freeze_cards judges the texts and its RulesError also becomes no value.
// Callers test the number of cards themselves.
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
  // One record per seat in seat order, so records_[seat] is valid before the first round.
  for (int s = 0; s < SEATS; ++s) records_.emplace_back(s, rulewright::NO_TRUMP_SUIT, TRUMP_RANK);
}

// A user who already has a seat gets the same one back in any phase, with the stored nickname and
// avatar untouched and no frame sent. Newcomers are seated only between rounds, in the lowest seat
// without a client, and the first of them becomes manager. No value means a round is running or
// the table is full.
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
  // Copied before the seat is reset, because the "left" frame still names the leaver.
  const std::string nickname = seats_[static_cast<std::size_t>(s)].nickname;
  seats_[static_cast<std::size_t>(s)] = TableSeat{};
  Json frame = {
      {"type", "table_seat_update"}, {"action", "left"}, {"seat_no", s}, {"nickname", nickname}};
  // The seat is already empty here, so the search cannot pick the leaver again. With clients in
  // seats 0, 2 and 3 and seat 0 managing, its departure makes seat 2 the manager; with no client
  // left, manager_seat_ stays -1 and the frame names no new host.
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
  // Without clients the round is dropped and its waiting step with it, so computer players do not
  // go on alone.
  if (client_count() == 0) {
    phase_ = Phase::idle;
    clear_pending();
  } else if (is_awaited(s) && pending_) {
    // The computer player that takes the seat over answers the open turn at once.
    pending_ms_ = 0;
    // pending_id_ changes whenever the waiting step is set, cleared or given a new delay, so a
    // delay read under an older id is out of date.
    ++pending_id_;
  }
}

// User id 0 never matches, so a lookup with it cannot land on a seat that has no user.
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

// With no user_id the frame names no single recipient, as for seat updates; refuse and the state
// answer name the one user concerned.
void FakeTable::send_table(Json frame, std::optional<int> user_id) {
  outbox_.push_back({TableOutgoing::Channel::table, user_id, std::move(frame)});
}

void FakeTable::send_presence(int seat, Json frame) {
  const TableSeat& s = seats_.at(static_cast<std::size_t>(seat));
  // A seat played by the computer has nobody to notify, so its frame is dropped.
  if (s.is_client())
    outbox_.push_back({TableOutgoing::Channel::presence, s.user_id, std::move(frame)});
}

void FakeTable::refuse(int user_id, const std::string& code, const std::string& message) {
  send_table({{"type", "error"}, {"code", code}, {"message", message}}, user_id);
}

// Replaces any step still waiting, so a table never has two open timers. A negative delay counts
// as 0.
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
  // The step is taken out before it runs, so it can schedule its successor without that being
  // wiped afterwards. The explicit reset is needed because a moved-from std::function has an
  // unspecified state.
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

// Hands over the collected frames in order and leaves the outbox empty, so each frame is taken
// once.
std::vector<TableOutgoing> FakeTable::take_output() { return std::exchange(outbox_, {}); }

// At most one seat is awaited at a time, and none while idle or dealing. unseat uses this to hurry
// the turn of a leaver, and table_state to fill "awaiting".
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
  // Parsing without exceptions turns broken JSON into a discarded value, which fails the object
  // test below and is refused like a wrong shape.
  const Json frame = Json::parse(text, nullptr, false);
  if (!frame.is_object() || !frame.contains("type") || !frame["type"].is_string()) {
    refuse(user_id, "bad_frame", "A command is a JSON object with a text \"type\".");
    return;
  }
  const std::string type = frame["type"].get<std::string>();
  // Answered before the seat check, so a user without a seat can also read the state, though with
  // an empty hand.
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
    // An exception in a handler is reported to the sender alone and leaves the phase as it stands,
    // whereas one in run_pending ends the round.
    refuse(user_id, "server_error", e.what());
  }
}

void FakeTable::on_start_game(int user_id) {
  // Before anyone is seated manager_seat_ is -1, and an empty seat lookup never equals a number,
  // so a user without a seat cannot pass.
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
  // The first accepted call of a deal wins: once host_ is set, later ones are refused even with a
  // matching card.
  if (host_) return refuse(user, "already_called", "A suit has been called already.");
  const auto seat_no = frame.find("seat_no");
  if (seat_no == frame.end() || !seat_no->is_number_integer() || seat_no->get<int>() != seat)
    return refuse(user, "wrong_seat", "\"seat_no\" is not your seat.");
  const auto suit = frame.find("suit");
  if (suit == frame.end() || !suit->is_string() || !is_plain_suit(suit->get<std::string>()))
    return refuse(user, "bad_suit", "\"suit\" is not one of the four suits.");
  const std::string called = suit->get<std::string>();
  // One calling card of the suit is enough. The suit was checked above, so the count is looked up
  // only with a known key.
  if (records_[static_cast<std::size_t>(seat)].calling_card_counts[called] < 1)
    return refuse(user, "no_calling_card", "You hold no 7 of that suit.");
  make_call(seat, called, false);
}

// Every test comes before clear_pending, so a refused burial leaves the turn open and its waiting
// step in place.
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
  // Relies on called_suit_ being set by the time the phase is burying.
  const Card called_card(TRUMP_RANK, *called_suit_);
  if (count_of(*buried, called_card) >= 2)
    return refuse(user, "bad_burial", "Both called cards may not be buried.");
  if (!burial_after_anti_call_) {
    // The flag must agree with the cards, not just be present. If is_baguo_ holds and one called
    // card is among the 8, it must be true; with none among them, or with is_baguo_ unset, it must
    // be false. A burial after an anti-call skips this comparison.
    const bool baguo = is_baguo_ && count_of(*buried, called_card) > 0;
    if (flag->get<bool>() != baguo)
      return refuse(user, "bad_payload", "\"is_baguo\" does not match the burial.");
  }
  // Cleared before finish_burial, not after, so that a step scheduled in there would survive.
  clear_pending();
  finish_burial(*buried);
}

void FakeTable::on_anti_call(int seat, const Json& frame) {
  const int user = seats_[static_cast<std::size_t>(seat)].user_id;
  if (phase_ != Phase::anti_calling || asked_anti_seat_ != seat)
    return refuse(user, "wrong_phase", "You are not asked to anti-call.");
  const auto option = frame.find("anti_called_trump");
  // Each queue entry pairs a seat with the options offered to it, and only a text from that list
  // is accepted.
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
  // A missing field and an unreadable list both end as no value, so one refusal covers them
  // together with an empty list.
  const auto cards = field == frame.end() ? std::nullopt : cards_from_json(*field);
  if (!cards || cards->empty())
    return refuse(user, "bad_payload", "\"cards_played\" holds no list of cards.");
  const Cards& hand = records_[static_cast<std::size_t>(seat)].hand;
  if (!holds_all(hand, *cards)) return refuse(user, "not_held", "You do not hold those cards.");
  std::string fault;
  // An empty trick means this play leads, and a lead is judged by its own shape; otherwise the
  // play is judged against the first cards of the trick and the player's hand.
  if (trick_.empty()) {
    if (!rulewright::is_valid_lead(*cards, trump_suit_, TRUMP_RANK)) {
      fault = "invalid_lead";
    } else if (const auto pattern = rulewright::detect_pattern(*cards, trump_suit_, TRUMP_RANK);
               rulewright::is_flush_pattern(pattern)) {
      // A flush lead depends on what the others hold, so the hands of all seats are passed,
      // indexed by seat.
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
    // By option a wrong play ends the round for the whole table; otherwise only the player hears
    // of it and may try again, with the waiting step still running.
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
  // Unlike on_start_game, a request from someone else or outside a round is ignored without an
  // answer.
  if (seat_of(user_id) != manager_seat_ || phase_ == Phase::idle) return;
  end_round_early(notify("round.ended", {{"reason", "stopped"}}));
}

// Ends the round and its waiting step but keeps the seats as they are.
void FakeTable::dissolve() {
  phase_ = Phase::idle;
  clear_pending();
  send_table({{"type", "table_dissolved"}});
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
  // Between rounds "round" is null, so leftovers of the last round in the records are not shown.
  if (phase_ == Phase::idle) {
    state["round"] = nullptr;
    return state;
  }
  const auto own = seat_of(user_id);
  // Everyone sees how many cards each seat holds, but the cards themselves go out only for the
  // asking user's own seat.
  Json counts = Json::array();
  for (const auto& record : records_) counts.push_back(record.hand.size());
  const auto opt = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
  // Stays empty, and is sent as null, unless the asking user is the one whose move is due.
  std::string awaiting;
  if (own && is_awaited(*own)) {
    awaiting = phase_ == Phase::burying        ? "burial"
               : phase_ == Phase::anti_calling ? "anti_call"
                                               : "play";
  }
  // Trump suit, trick leader and current player are null outside the playing phase. The trump text
  // is dereferenced only then, so it must be settled before play begins.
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
