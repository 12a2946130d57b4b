// The presence channel's events: what concerns the user alone (invitations, join requests and
// their answers, the user's own cards and turns, the user's result).
#include <tarnwick/online/event_reading.h>

#include <tarnwick/online/handler_table.h>
#include <tarnwick/online/payload_limits.h>
#include <tarnwick/online/payload_reader.h>

#include <services/livewire/channel_event.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>

#include <tarnjson/member.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <type_traits>
#include <utility>

namespace tarnwick::online {

namespace {

using P = PayloadReader;
using PresenceMaybe = std::optional<PresenceRecord>;

// "hand": absent or empty asks for nothing.
std::optional<rulewright::Cards> dealt_hand(const P& p) {
  // A missing and an empty hand end alike, so the handlers below need a single test to drop the
  // event without a record.
  auto hand = p.cards("hand", MAX_HAND_CARDS);
  if (!hand || hand->empty()) return std::nullopt;
  return hand;
}

PresenceMaybe table_invite(const P& p) {
  TableInvite r;
  r.table_id = P::required(p.id("table_id"), "table_id");
  const auto host_name = p.name("host_name", MAX_NAME_BYTES);
  // An absent and an empty name both become "Host", so the invitation has a name to show.
  r.host_name = host_name && !host_name->empty() ? *host_name : "Host";
  r.host_id = p.id("host_id");
  // Whether the id was a JSON number is noted apart from the id itself. Without a host_id the flag
  // keeps its default.
  if (const nlohmann::json* id = p.value("host_id")) r.host_id_is_number = id->is_number();
  return r;
}

PresenceMaybe invite_declined(const P& p) {
  // A missing nickname does not spoil the event: the record is made with the field unset.
  return InviteDeclined{p.name("user_nickname", MAX_NAME_BYTES)};
}

PresenceMaybe join_request(const P& p) {
  const nlohmann::json* id = p.value("request_id");
  // No id, an empty string and the number 0 all mean that there is no request to answer, so the
  // event is passed over instead of being reported as faulty.
  if (!id || (id->is_string() && id->get_ref<const std::string&>().empty()) ||
      (id->is_number() && *id == 0))
    return std::nullopt;
  JoinRequest r;
  r.request_id = *P::id_of(*id, "request_id");
  const auto nickname = p.name("requester_nickname", MAX_NAME_BYTES);
  r.requester_nickname = nickname && !nickname->empty() ? *nickname : "Requester";
  return r;
}

PresenceMaybe join_request_result(const P& p) {
  const auto decision = p.text("decision", MAX_NAME_BYTES);
  // An absent decision is an empty optional, which differs from both words, so it is dropped here
  // together with unknown ones.
  if (decision != "approve" && decision != "reject") return std::nullopt;
  JoinRequestResult r;
  r.approved_decision = decision == "approve";
  r.host_nickname = p.name("host_nickname", MAX_NAME_BYTES);
  // The table and the status are read only for an approval; after a rejection both fields keep
  // their defaults.
  if (r.approved_decision) {
    r.table_id = p.id("table_id");
    // The host's "approve" and the status "approved" are separate facts: an approval with another
    // status, or none, leaves seat_ready false. Only a ready seat needs a table_id, since there is
    // then a table to go to.
    r.seat_ready = p.text("status", MAX_NAME_BYTES) == "approved";
    if (r.seat_ready && !r.table_id) P::missing("table_id");
  }
  return r;
}

PresenceMaybe join_request_ready(const P& p) {
  return JoinRequestReady{P::required(p.id("table_id"), "table_id")};
}

PresenceMaybe card_dealt(const P& p) {
  auto hand = dealt_hand(p);
  // The counts are read before the hand is tested, so their checks run even when the event carries
  // no hand and yields no record.
  const auto counts = p.calling_counts("calling_card_counts");
  if (!hand) return std::nullopt;
  return CardDealt{std::move(*hand), counts.value_or(CallingCounts{})};
}

PresenceMaybe hand_dealt(const P& p) {
  auto hand = dealt_hand(p);
  if (!hand) return std::nullopt;
  return HandDealt{std::move(*hand)};
}

// As with a dealt card, the other fields are read before the hand decides. A missing is_baguo
// counts as false and missing counts as empty ones.
PresenceMaybe bottom_taken(const P& p) {
  auto hand = dealt_hand(p);
  const auto is_baguo = p.flag("is_baguo");
  const auto counts = p.calling_counts("calling_card_counts");
  if (!hand) return std::nullopt;
  return BottomTaken{std::move(*hand), is_baguo.value_or(false), counts.value_or(CallingCounts{})};
}

PresenceMaybe bottom_timed_out(const P& p) {
  auto hand = dealt_hand(p);
  if (!hand) return std::nullopt;
  return BottomTimedOut{std::move(*hand)};
}

PresenceMaybe anti_call_offer(const P& p) {
  auto names = p.trump_names("anti_suits");
  // An offer without any suit leaves nothing to choose, so it gives no record.
  if (!names || names->empty()) return std::nullopt;
  return AntiCallOffer{std::move(*names)};
}

PresenceMaybe anti_call_accepted(const P& p) {
  auto hand = dealt_hand(p);
  AntiCallAccepted r;
  r.calling_card_counts = p.calling_counts("calling_card_counts").value_or(CallingCounts{});
  // The trump is required before the hand is looked at: an event without it is faulty even if its
  // missing hand would have dropped it anyway.
  r.anti_called_trump = P::required(p.trump_name("anti_called_trump", true), "anti_called_trump");
  r.anti_suits = p.trump_names("anti_suits").value_or(std::vector<TrumpName>{});
  if (!hand) return std::nullopt;
  r.hand = std::move(*hand);
  return r;
}

// Reads the table at a turn: four saved hands and the trick so far. The parts are checked one by
// one and then together, since each can be valid alone while the sum is impossible. Unlike the
// deals above, missing parts are reported as faults and not passed over.
PresenceMaybe play_turn(const P& p) {
  const nlohmann::json* hands = p.value("saved_hands");
  if (!hands) P::missing("saved_hands");
  if (!hands->is_array() || hands->size() != 4) P::fail("\"saved_hands\" is not four hands");
  PlayTurn r;
  // Every card of the four hands and of the trick so far is a card of the same two packs.
  std::vector<std::pair<std::string, std::string>> all;
  const auto keep = [&all](const rulewright::Cards& cards) {
    for (const rulewright::Card c : cards) all.emplace_back(c.rank(), c.suit());
  };
  for (int seat = 0; seat < 4; ++seat) {
    const std::string what = "saved_hands " + std::to_string(seat);
    auto hand = p.cards_of((*hands)[static_cast<std::size_t>(seat)], MAX_HAND_CARDS, what);
    // keep() has to copy the cards into the common list before the move below empties the hand.
    keep(hand);
    // The position in the array is a seat in the payload's own numbering; the hand is stored under
    // the index that seat_of() gives for it, which need not be the same.
    r.saved_hands[p.seat_of(nlohmann::json(seat), what).index()] = std::move(hand);
  }
  const nlohmann::json* trick = p.value("trick");
  if (!trick) P::missing("trick");
  if (!trick->is_array() || trick->size() > MAX_TRICK_PLAYS)
    P::fail("\"trick\" is not a list of at most 4 plays");
  for (std::size_t i = 0; i < trick->size(); ++i) {
    const nlohmann::json& play = (*trick)[i];
    const std::string what = "trick " + std::to_string(i);
    // A play is a pair of a seat and its list of cards.
    if (!play.is_array() || play.size() != 2) P::fail("\"" + what + "\" is not a play");
    TrickPlay t{p.seat_of(play[0], what), p.cards_of(play[1], MAX_HAND_CARDS, what)};
    // A play must hold at least one card, whereas a saved hand may be empty.
    if (t.cards.empty()) P::fail("\"" + what + "\" holds no card");
    keep(t.cards);
    r.trick.push_back(std::move(t));
  }
  try {
    // Called only for its exception; the result is not used. Two packs hold two of each card, so
    // three copies spread over three hands pass the checks on each hand and are caught here.
    rulewright::freeze_cards(all);
  } catch (const rulewright::InvalidCard&) {
    P::fail("the hands and the trick hold more cards than two packs");
  }
  return r;
}

PresenceMaybe round_result(const P& p) {
  RoundResult r;
  r.is_winner = p.flag("is_winner").value_or(false);
  r.is_1v3 = p.flag("is_1v3").value_or(false);
  // The score stays optional, because a missing one must remain distinct from a real 0: it is
  // later replaced by a fallback.
  r.total_attack_score = p.whole("total_attack_score", 0, MAX_SCORE);
  // A missing user count is taken as one user. The bounds given to whole() keep the value small
  // enough for the cast to int.
  r.num_user = static_cast<int>(p.whole("num_user", 1, MAX_USERS).value_or(1));
  return r;
}

// Links each event name to its reader. A new event needs a row here and a larger size: too many
// rows do not compile, but too few leave an empty entry at the end.
constexpr std::array<EventHandler<PresenceRecord>, 13> PRESENCE_HANDLERS = {{
    {"table.invite", table_invite},
    {"invite.declined", invite_declined},
    {"table.join_request", join_request},
    {"table.join_request_result", join_request_result},
    {"table.join_request_ready", join_request_ready},
    {"card.dealt", card_dealt},
    {"deal.finished", hand_dealt},
    {"card.bottom", bottom_taken},
    {"bottom.timeout", bottom_timed_out},
    {"anti_call.calling", anti_call_offer},
    {"anti_call.called", anti_call_accepted},
    {"card.play", play_turn},
    {"round.result", round_result},
}};

// Built from the handler table at compile time, so the names cannot drift from the readers. Its
// size must be raised along with the table's, or the last names are left out.
constexpr std::array<std::string_view, 13> PRESENCE_NAMES = [] {
  std::array<std::string_view, 13> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = PRESENCE_HANDLERS[i].name;
  return names;
}();

}  // namespace

// The span points into a constant that lives as long as the program, so callers may keep it.
std::span<const std::string_view> presence_event_names() { return PRESENCE_NAMES; }

PresenceReading read_presence_payload(std::string_view event_name, const nlohmann::json& data,
                                      std::optional<ServerSeat> my_seat_no) {
  return read_by_table<PresenceRecord>(PRESENCE_HANDLERS, event_name, data, my_seat_no);
}

PresenceReading read_presence_event(const livewire::PresenceEvent& event,
                                    std::optional<ServerSeat> my_seat_no) {
  // Anything other than a notification with an object body and a string under "event" gives a
  // default reading, not a fault.
  if (event.type != "notify" || !event.data->is_object()) return {};
  const auto* name = tarnjson::member(*event.data, "event");
  if (!name || !name->is_string()) return {};
  // If both JSON types are the same, the payload is passed on without a copy. Otherwise it is
  // converted into a temporary that lives until the call returns.
  if constexpr (std::is_same_v<livewire::Json, nlohmann::json>) {
    return read_presence_payload(name->template get_ref<const std::string&>(), *event.data,
                                 my_seat_no);
  } else {
    return read_presence_payload(name->template get_ref<const std::string&>(),
                                 nlohmann::json(*event.data), my_seat_no);
  }
}

}  // namespace tarnwick::online
