// The table channel's events: what every member of the table sees (the round from its start to
// its winner, chat lines, seats, the table's dissolution).
#include <tarnwick/online/event_reading.h>

#include <tarnwick/online/handler_table.h>
#include <tarnwick/online/payload_limits.h>
#include <tarnwick/online/payload_reader.h>
#include <tarnwick/online/seat_numbers.h>

#include <services/livewire/channel_event.h>

#include <tarnjson/member.h>
#include <tarnjson/whole_number.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <type_traits>
#include <utility>

namespace tarnwick::online {

namespace {

using P = PayloadReader;
using TableMaybe = std::optional<TableRecord>;

// A payload without a host seat is refused as a whole, so the records built from this helper
// always carry a seat the server named, already turned into a local number.
PlayerNo host_seat(const P& p) { return P::required(p.seat("host_player"), "host_player"); }

TableMaybe game_crashed(const P&) { return GameCrashed{}; }

// The sender's name may be absent, and the line is then shown with an empty name. The message is
// required and bounded by MAX_CHAT_BYTES, and a longer one refuses the whole event instead of
// being cut.
TableMaybe chat_line(const P& p) {
  ChatLine r;
  r.sender_name = p.name("sender_name", MAX_NAME_BYTES);
  r.message = P::required(p.text("message", MAX_CHAT_BYTES), "message");
  return r;
}

TableMaybe round_started(const P&) { return RoundStarted{}; }
TableMaybe table_not_ready(const P&) { return TableNotReady{}; }

TableMaybe round_ended(const P& p) {
  RoundEnded r;
  // A reason that is absent or matches none of the three texts is no error: the record keeps its
  // default reason, so the round still ends for the user.
  const auto reason = p.text("reason", MAX_NAME_BYTES);
  if (reason == "no_call") r.reason = EndReason::no_call;
  if (reason == "baguo") r.reason = EndReason::baguo;
  if (reason == "invalid_play") r.reason = EndReason::invalid_play;
  // Bottom cards are looked at only for this reason, so a bad list beside another reason does not
  // refuse the event. An absent list becomes an empty one, and the handler then leaves the bottom
  // on screen as it is.
  if (r.reason == EndReason::baguo)
    r.bottom_cards = p.cards("bottom_cards", MAX_BOTTOM_CARDS).value_or(rulewright::Cards{});
  return r;
}

TableMaybe deal_started(const P&) { return DealStarted{}; }

// Shared by the two events that announce a caller. They carry the same members and differ only in
// the flag, which the handler uses to word the user's own message.
CardCalled read_call(const P& p, bool assigned) {
  CardCalled r;
  r.assigned = assigned;
  r.called_suit = P::required(p.trump_name("called_suit", false), "called_suit");
  r.host_player = host_seat(p);
  r.nickname = p.name("nickname", MAX_NAME_BYTES);
  return r;
}

TableMaybe card_called(const P& p) { return read_call(p, false); }
TableMaybe card_assigned(const P& p) { return read_call(p, true); }
TableMaybe deal_finished(const P& p) { return DealFinished{host_seat(p)}; }
TableMaybe bottom_put_down(const P& p) { return BottomPutDown{host_seat(p)}; }

TableMaybe anti_called(const P& p) {
  AntiCalled r;
  r.player_no = P::required(p.seat("player"), "player");
  r.anti_called_trump = P::required(p.trump_name("anti_called_trump", true), "anti_called_trump");
  r.nickname = p.name("nickname", MAX_NAME_BYTES);
  return r;
}

TableMaybe anti_call_waiting(const P&) { return AntiCallWaiting{}; }
TableMaybe anti_call_none(const P&) { return AntiCallNone{}; }

TableMaybe called_card_reveal(const P& p) {
  CalledCardReveal r;
  r.called_suit = P::required(p.trump_name("called_suit", false), "called_suit");
  r.trump_suit = P::required(p.trump_name("trump_suit", true), "trump_suit");
  r.host_player = host_seat(p);
  return r;
}

TableMaybe trick_started(const P&) { return TrickStarted{}; }

TableMaybe card_played(const P& p) {
  CardPlayed r;
  r.player_no = P::required(p.seat("player"), "player");
  const auto leader = p.seat("trick_leader");
  // Both seats are local numbers by now, so they compare directly: with the user in server seat 3,
  // a player 0 and a trick_leader 0 both become 1, and the play leads. An absent leader equals no
  // player and gives false.
  r.leads = leader == r.player_no;
  r.played_cards = P::required(p.cards("played_cards", MAX_HAND_CARDS), "played_cards");
  // A play of no cards is well formed but says nothing, so it yields no record and the handler
  // never looks for a pattern in an empty list.
  if (r.played_cards.empty()) return std::nullopt;
  return r;
}

TableMaybe partner_revealed(const P& p) {
  PartnerRevealed r;
  r.partner = p.seat("player");
  r.is_1v3 = p.flag("is_1v3").value_or(false);
  // Against three the label goes on the host, so the host seat is required and the partner may be
  // absent. Otherwise the label goes on the partner, and the next line refuses a payload without
  // one.
  if (r.is_1v3) r.host_player = host_seat(p);
  if (!r.partner && !r.is_1v3) P::missing("player");
  return r;
}

// The total may be absent. The handler then keeps the last known total in the round's state but
// still passes the empty value to the display.
TableMaybe score_total(const P& p) {
  return ScoreTotal{p.whole("total_attack_score", 0, MAX_SCORE)};
}

TableMaybe score_update(const P& p) {
  const nlohmann::json* scores = p.value("scores");
  if (!scores) P::missing("scores");
  // The exact size is checked before the loop, which indexes the array by all four seats.
  if (!scores->is_array() || scores->size() != 4) P::fail("\"scores\" is not four numbers");
  ScoreUpdate r;
  for (int seat = 0; seat < 4; ++seat) {
    const nlohmann::json& s = (*scores)[static_cast<std::size_t>(seat)];
    const auto n = s.is_number() ? tarnjson::whole_number_in(s, 0, MAX_SCORE) : std::nullopt;
    if (!n) P::fail("\"scores\" " + std::to_string(seat) + " is not a score");
    // The array is in the server's seat order and the record in local order. With the user in
    // server seat 1, scores of 10, 20, 30, 40 are stored as 20, 30, 40, 10. Four different seats
    // give four different places, so no score is left unset.
    r.scores[p.seat_of(nlohmann::json(seat), "scores").index()] = *n;
  }
  return r;
}

TableMaybe show_bottom(const P& p) {
  return ShowBottom{p.cards("bottom_cards", MAX_BOTTOM_CARDS).value_or(rulewright::Cards{})};
}

// An absent flag reads as false, which the handler announces as a round the host did not win.
TableMaybe round_winner(const P& p) { return RoundWinner{p.flag("host_wins").value_or(false)}; }

SeatRecord seat_record(const nlohmann::json& v, const std::string& what) {
  if (!v.is_object()) P::fail("\"" + what + "\" is not a seat record");
  SeatRecord r;
  const auto member = [&v](const char* key) -> const nlohmann::json& {
    // The lambda returns a reference, so the null that stands for an absent member must outlive
    // the call. Being static it does, and an absent member reads just like an explicit null.
    static const nlohmann::json none;
    const nlohmann::json* m = tarnjson::member(v, key);
    return m ? *m : none;
  };
  r.user_id = P::id_of(member("user_id"), what + " user_id");
  r.nickname = P::name_of(member("nickname"), what + " nickname");
  r.avatar = P::text_of(member("avatar"), MAX_AVATAR_BYTES, what + " avatar");
  const nlohmann::json& title = member("title_level");
  // A null title leaves the level unset. Anything else must be a whole number from 0 to
  // MAX_TITLE_LEVEL, so a number written as text is refused.
  if (!title.is_null()) {
    const auto n =
        title.is_number() ? tarnjson::whole_number_in(title, 0, MAX_TITLE_LEVEL) : std::nullopt;
    if (!n) P::fail("\"" + what + " title_level\" is not a title level");
    r.title_level = static_cast<int>(*n);
  }
  return r;
}

TableMaybe table_state(const P& p) {
  const nlohmann::json* seats = p.value("seats");
  if (!seats) P::missing("seats");
  if (!seats->is_object() || seats->size() > 4) P::fail("\"seats\" is not a record of seats");
  TableState r;
  for (const auto& [key, info] : seats->items()) {
    // The keys are server seats written as one digit. "2" goes to index 2, while "9", "01" or an
    // empty key refuses the whole listing before the subtraction below can give an index outside
    // the array. A seat that is not listed stays empty, and the handler skips it.
    if (key.size() != 1 || key[0] < '0' || key[0] > '3')
      P::fail("\"seats\" holds an entry that is no seat");
    const std::string what = "seats " + key;
    r.seats[static_cast<std::size_t>(key[0] - '0')] = seat_record(info, what);
  }
  // The seats are kept by server seat, as the table's seat list is; they must be placeable.
  p.seat_of(nlohmann::json(0), "seats");
  return r;
}

TableMaybe seat_update(const P& p) {
  const auto action = p.text("action", MAX_NAME_BYTES);
  // Decided before anything else is read, so an unknown action gives no record whatever its other
  // members hold.
  if (action != "joined" && action != "left") return std::nullopt;
  SeatUpdate r;
  r.action = action == "joined" ? SeatAction::joined : SeatAction::left;
  r.player_no = P::required(p.seat("seat_no"), "seat_no");
  r.nickname = p.name("nickname", MAX_NAME_BYTES);
  if (r.action == SeatAction::joined) {
    r.avatar = p.text("avatar", MAX_AVATAR_BYTES);
    const auto title = p.whole("title_level", 0, MAX_TITLE_LEVEL);
    if (title) r.title_level = static_cast<int>(*title);
  } else {
    // Read only when someone leaves. An absent value means the table's manager has not changed;
    // one that is no seat refuses the event.
    r.new_host = p.seat("new_host_seat_no");
  }
  return r;
}

TableMaybe table_start(const P&) { return TableStart{}; }
TableMaybe table_dissolved(const P&) { return TableDissolved{}; }
TableMaybe game_state(const P&) { return GameStateFrame{}; }

// The table below is split at this index: the first 21 entries are found by a notify event's name,
// the last 5 by the frame's own type. A new notify event must go before the split and raise this
// count, or the last notify entry would be searched among the frame types.
constexpr std::size_t NOTIFY_COUNT = 21;

constexpr std::array<EventHandler<TableRecord>, 26> TABLE_HANDLERS = {{
    {"game.crashed", game_crashed},
    {"table.chat_message", chat_line},
    {"table.started", round_started},
    {"table.not_ready", table_not_ready},
    {"round.ended", round_ended},
    {"deal.started", deal_started},
    {"card.called", card_called},
    {"card.assigned", card_assigned},
    {"deal.finished", deal_finished},
    {"card.bottom", bottom_put_down},
    {"anti_call.called", anti_called},
    {"anti_call.waiting", anti_call_waiting},
    {"anti_call.none", anti_call_none},
    {"called_card.reveal", called_card_reveal},
    {"trick.started", trick_started},
    {"card.played", card_played},
    {"partner.revealed", partner_revealed},
    {"score.total", score_total},
    {"score.update", score_update},
    {"show.bottom", show_bottom},
    {"round.winner", round_winner},
    // Frame types, not event names.
    {"table_state", table_state},
    {"table_seat_update", seat_update},
    {"table_start", table_start},
    {"table_dissolved", table_dissolved},
    {"game_state", game_state},
}};

// Built from the handler table at compile time, so the list of names cannot drift from the
// handlers when an entry is added.
constexpr std::array<std::string_view, TABLE_HANDLERS.size()> TABLE_NAMES = [] {
  std::array<std::string_view, TABLE_HANDLERS.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = TABLE_HANDLERS[i].name;
  return names;
}();

}  // namespace

// The span views an array with static storage, so callers may keep it. It holds event names and
// frame types together, in table order.
std::span<const std::string_view> table_event_names() { return TABLE_NAMES; }

// Searches the whole table without the split between notify events and frames, for a caller that
// already has the name and its payload apart.
TableReading read_table_payload(std::string_view name, const nlohmann::json& data,
                                std::optional<ServerSeat> my_seat_no) {
  return read_by_table<TableRecord>(TABLE_HANDLERS, name, data, my_seat_no);
}

TableReading read_table_event(const livewire::GameTableEvent& event,
                              std::optional<ServerSeat> my_seat_no) {
  if (!event.data->is_object()) return {};
  const std::span<const EventHandler<TableRecord>> handlers(TABLE_HANDLERS);
  std::string_view name = event.type;
  // Frame types are the default choice, and a notify event switches to the other part. So a notify
  // event named "table_state" finds no handler, and neither does a frame whose type is
  // "card.played".
  std::span<const EventHandler<TableRecord>> candidates = handlers.subspan(NOTIFY_COUNT);
  if (event.type == "notify") {
    const auto* event_name = tarnjson::member(*event.data, "event");
    if (!event_name || !event_name->is_string()) return {};
    // The name is a view into the event's own payload, not into the copy that may be made below,
    // so it stays valid through the lookup.
    name = event_name->template get_ref<const std::string&>();
    candidates = handlers.first(NOTIFY_COUNT);
  }
  const auto read = [&](const nlohmann::json& data) {
    return read_by_table<TableRecord>(candidates, name, data, my_seat_no);
  };
  // The readers take nlohmann::json. When the channel uses that same type the payload is read in
  // place; otherwise it is converted first, at the cost of a copy.
  if constexpr (std::is_same_v<livewire::Json, nlohmann::json>) {
    return read(*event.data);
  } else {
    return read(nlohmann::json(*event.data));
  }
}

}  // namespace tarnwick::online
