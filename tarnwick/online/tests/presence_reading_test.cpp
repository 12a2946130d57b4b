/*
 * Feeds JSON payloads of presence events to the reader and checks which of four outcomes comes
 * back: a typed record, passed over, refused with a reason, or unknown. Most tests go through
 * read_presence, which hands the reader an event name, a parsed payload and the user's seat;
 * presence_record_of then unwraps the typed record for comparison. The last test enters one step
 * earlier, with the whole channel event, where the frame type and the event name are looked at
 * first. The tests share no state, so they can run in any order.
 */
#include <tarnwick/online/event_reading.h>
#include <tarnwick/online/tests/trump_named.h>

#include <services/livewire/channel_event.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

namespace tarnwick::online {
namespace {

using testsupport::cards;

// The seat matters where an event places cards around the table, as card.play does, so most tests
// leave it at 0.
PresenceReading read_presence(const std::string& name, const std::string& payload,
                              std::optional<ServerSeat> my_seat_no = ServerSeat(0)) {
  // Text that is not JSON makes parse throw, so a typing slip in a test's payload shows as an
  // exception and not as a refusal by the reader.
  return read_presence_payload(name, nlohmann::json::parse(payload), my_seat_no);
}

// R must be default constructible and must be one of the types the record variant can hold, or
// this does not compile.
template <class R>
R presence_record_of(const PresenceReading& r) {
  // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
  // value. The run goes on, and the next line keeps std::get from throwing.
  EXPECT_EQ(r.outcome, ReadOutcome::record) << r.reason;
  if (!r.record || !std::holds_alternative<R>(*r.record)) return R{};
  return std::get<R>(*r.record);
}

TEST(PresenceReading, MembershipEventsWithTheirDefaults) {
  // A numeric id becomes text (12 gives "12"), and an empty host name falls back to "Host" just as
  // an absent one does below. Without a host_id the optional stays empty.
  EXPECT_EQ(presence_record_of<TableInvite>(
                read_presence("table.invite", R"({"table_id":12,"host_name":""})")),
            (TableInvite{"12", "Host", std::nullopt}));
  // The last field depends on host_id: the number 7 is kept as "7" and sets it to true, while
  // "u-7" in the next case is kept with false.
  EXPECT_EQ(presence_record_of<TableInvite>(read_presence(
                "table.invite", R"({"table_id":"t-1","host_name":"Ann","host_id":7})")),
            (TableInvite{"t-1", "Ann", "7", true}));
  EXPECT_EQ(presence_record_of<TableInvite>(
                read_presence("table.invite", R"({"table_id":3,"host_id":"u-7"})")),
            (TableInvite{"3", "Host", "u-7", false}));
  EXPECT_EQ(presence_record_of<InviteDeclined>(
                read_presence("invite.declined", R"({"user_nickname":"Bo"})")),
            InviteDeclined{"Bo"});
  EXPECT_EQ(presence_record_of<JoinRequest>(
                read_presence("table.join_request", R"({"request_id":"r9"})")),
            (JoinRequest{"r9", "Requester"}));
  // An approval carries the table's id, and the status "waiting" leaves the last field false. The
  // rejection after it also names table 5, but the id is dropped from the record, so nothing can
  // act on it.
  EXPECT_EQ(presence_record_of<JoinRequestResult>(read_presence(
                "table.join_request_result",
                R"({"decision":"approve","host_nickname":"H","table_id":5,"status":"waiting"})")),
            (JoinRequestResult{true, "H", "5", false}));
  EXPECT_EQ(presence_record_of<JoinRequestResult>(read_presence(
                "table.join_request_result", R"({"decision":"reject","table_id":5})")),
            (JoinRequestResult{false, std::nullopt, std::nullopt, false}));
  EXPECT_EQ(presence_record_of<JoinRequestReady>(
                read_presence("table.join_request_ready", R"({"table_id":5})")),
            JoinRequestReady{"5"});
}

TEST(PresenceReading, NamesComeWithoutControlsOrDirectionOverrides) {
  const std::string eve = R"("Eve\u0007\u001b[31m\u202e\u200f")";
  const std::string shown = "Eve[31m";
  EXPECT_EQ(presence_record_of<TableInvite>(
                read_presence("table.invite", R"({"table_id":1,"host_name":)" + eve + "}"))
                .host_name,
            shown);
  // This name has nothing left after cleaning. The fallback must therefore be chosen after the
  // cleaning, or the user would see an empty name.
  EXPECT_EQ(presence_record_of<TableInvite>(
                read_presence("table.invite", R"({"table_id":1,"host_name":"\u202e\u0007"})"))
                .host_name,
            "Host");
  EXPECT_EQ(presence_record_of<InviteDeclined>(
                read_presence("invite.declined", R"({"user_nickname":)" + eve + "}"))
                .user_nickname,
            shown);
  EXPECT_EQ(presence_record_of<JoinRequest>(
                read_presence("table.join_request",
                              R"({"request_id":"r9","requester_nickname":)" + eve + "}"))
                .requester_nickname,
            shown);
  EXPECT_EQ(presence_record_of<JoinRequestResult>(
                read_presence("table.join_request_result",
                              R"({"decision":"reject","host_nickname":)" + eve + "}"))
                .host_nickname,
            shown);
}

// A name that is a number is shown as that number's text, not refused with its whole event.
TEST(PresenceReading, NamesThatAreNumbersBecomeText) {
  // Numbers keep their sign and fraction as text: 2024, -7 and 1.5 all arrive as written. The
  // limits on ids do not apply to names, since 1.5 is refused as a table_id further down.
  EXPECT_EQ(presence_record_of<TableInvite>(
                read_presence("table.invite", R"({"table_id":1,"host_name":2024})"))
                .host_name,
            "2024");
  EXPECT_EQ(presence_record_of<JoinRequest>(
                read_presence("table.join_request", R"({"request_id":4,"requester_nickname":-7})"))
                .requester_nickname,
            "-7");
  EXPECT_EQ(presence_record_of<InviteDeclined>(
                read_presence("invite.declined", R"({"user_nickname":1.5})")),
            InviteDeclined{"1.5"});
}

TEST(PresenceReading, CardEventsFreezeTheirCards) {
  // A joker is written as a pair with its name in both places, ["BJ","BJ"], where other cards give
  // rank and suit.
  const auto dealt = presence_record_of<CardDealt>(read_presence(
      "card.dealt", R"({"hand":[["7","♠"],["BJ","BJ"]],"calling_card_counts":{"♠":1,"RJ":2}})"));
  EXPECT_EQ(dealt.hand, cards("7S BJ"));
  // Spades fill slot 0 and RJ slot 5. Suits the server did not mention stay nullopt and not 0, so
  // "not told" can be told apart from "none held".
  EXPECT_EQ(dealt.calling_card_counts,
            (CallingCounts{1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2}));
  EXPECT_EQ(
      presence_record_of<HandDealt>(read_presence("deal.finished", R"({"hand":[["10","♦"]]})"))
          .hand,
      cards("10D"));
  const auto bottom = presence_record_of<BottomTaken>(
      read_presence("card.bottom", R"({"hand":[["2","♣"]],"is_baguo":true})"));
  EXPECT_TRUE(bottom.is_baguo);
  EXPECT_EQ(
      presence_record_of<BottomTimedOut>(read_presence("bottom.timeout", R"({"hand":[["2","♣"]]})"))
          .hand,
      cards("2C"));
  // The offered entries keep the order in which the server sent them.
  EXPECT_EQ(presence_record_of<AntiCallOffer>(
                read_presence("anti_call.calling", R"({"anti_suits":["♥","BJ"]})"))
                .anti_suits,
            (std::vector<TrumpName>{trump_named("♥"), trump_named("BJ")}));
  const auto accepted = presence_record_of<AntiCallAccepted>(
      read_presence("anti_call.called", R"({"hand":[["A","♥"]],"anti_called_trump":"RJ"})"));
  EXPECT_EQ(accepted.anti_called_trump, trump_named("RJ"));
  // The payload has no anti_suits, which is read here as an empty list and not as a missing field.
  EXPECT_TRUE(accepted.anti_suits.empty());
}

// Server seats are turned into places relative to the user, (seat - own seat + 4) % 4. With own
// seat 2, the trick's seat 3 becomes player 1 and seat 0 becomes player 2. Seat "0" is sent as a
// text here and is read like the number.
TEST(PresenceReading, ThePlayTurnPlacesHandsAndTrickBySeat) {
  const auto turn = presence_record_of<PlayTurn>(
      read_presence("card.play",
                    R"({"saved_hands":[[["2","♠"]],[["3","♠"]],[["4","♠"]],[["5","♠"]]],
          "trick":[[3,[["K","♥"]]],["0",[["A","♥"]]]]})",
                    ServerSeat{2}));
  // Own seat 2: seat 2 is local 0, seat 3 local 1, seat 0 local 2, seat 1 local 3.
  EXPECT_EQ(turn.saved_hands[0], cards("4S"));
  EXPECT_EQ(turn.saved_hands[1], cards("5S"));
  EXPECT_EQ(turn.saved_hands[2], cards("2S"));
  EXPECT_EQ(turn.saved_hands[3], cards("3S"));
  EXPECT_EQ(turn.trick,
            (std::vector<TrickPlay>{{PlayerNo{1}, cards("KH")}, {PlayerNo{2}, cards("AH")}}));
}

TEST(PresenceReading, RoundResultDefaultsAndBounds) {
  // An empty payload is still a record: both flags false, no score, and num_user 1. The absent
  // score stays nullopt, which is not the same as a score of 0.
  EXPECT_EQ(presence_record_of<RoundResult>(read_presence("round.result", R"({})")),
            (RoundResult{false, false, std::nullopt, 1}));
  // The score 120.0 is a JSON floating-point number, but it has no fraction, so it is accepted as
  // 120.
  EXPECT_EQ(presence_record_of<RoundResult>(read_presence(
                "round.result",
                R"({"is_winner":true,"is_1v3":true,"total_attack_score":120.0,"num_user":4})")),
            (RoundResult{true, true, 120, 4}));
}

// Passed over differs from refused: the payload is readable but leaves nothing to do. A request_id
// of 0 or "" counts as no request, an unrecognised decision is no decision, and an empty, null or
// absent hand brings no cards. An object as request_id is refused instead, as the next test shows.
TEST(PresenceReading, EventsThatAskForNothingArePassedOver) {
  const struct {
    const char* name;
    const char* payload;
  } cases[] = {
      {"table.join_request", R"({})"},
      {"table.join_request", R"({"request_id":0})"},
      {"table.join_request", R"({"request_id":""})"},
      {"table.join_request_result", R"({"decision":"maybe"})"},
      {"card.dealt", R"({"hand":[]})"},
      {"card.dealt", R"({})"},
      {"deal.finished", R"({"hand":null})"},
      {"card.bottom", R"({"hand":[]})"},
      {"bottom.timeout", R"({})"},
      {"anti_call.calling", R"({"anti_suits":[]})"},
      {"anti_call.called", R"({"hand":[],"anti_called_trump":"♣"})"},
  };
  for (const auto& c : cases) {
    const auto r = read_presence(c.name, c.payload);
    EXPECT_EQ(r.outcome, ReadOutcome::passed_over) << c.name << " " << c.payload << r.reason;
    // Callers can rely on the record being empty whenever the outcome is not a record; the
    // refusals are held to the same rule.
    EXPECT_FALSE(r.record);
  }
}

TEST(PresenceReading, MalformedPayloadsAreRefusedWithAOneLineReason) {
  // Each row breaks one rule. The two-pack limit counts copies over the whole list: three trick
  // plays of one 2♠ each are fine singly but make three copies, and so do three saved hands with
  // one 2♠ each. The score 1e30 is a whole number, yet far too large for an integer, so checking
  // for a fraction alone would not stop it.
  const struct {
    const char* name;
    const char* payload;
    // A part of the expected reason. Rows with just a field name settle which field is blamed and
    // leave the rest of the wording free.
    const char* reason;
  } cases[] = {
      {"table.invite", R"({})", "\"table_id\" is missing"},
      {"table.invite", R"({"table_id":"../x"})", "\"table_id\" is not an id"},
      {"table.invite", R"({"table_id":-3})", "\"table_id\" is not an id"},
      {"table.invite", R"({"table_id":1.5})", "\"table_id\" is not an id"},
      {"table.invite", R"({"table_id":1,"host_name":[7]})", "\"host_name\" is not a text"},
      {"invite.declined", R"({"user_nickname":["x"]})", "\"user_nickname\" is not a text"},
      {"table.join_request", R"({"request_id":{"a":1}})", "\"request_id\" is not an id"},
      {"table.join_request_result", R"({"decision":"approve","status":"approved"})",
       "\"table_id\" is missing"},
      {"table.join_request_ready", R"({"table_id":null})", "\"table_id\" is missing"},
      {"card.dealt", R"({"hand":"7♠"})", "\"hand\" is not a list of cards"},
      {"card.dealt", R"({"hand":[["7","♠","x"]]})", "\"hand\" entry 0 is not a card"},
      {"card.dealt", R"({"hand":[["1","♠"]]})", "\"hand\""},
      {"card.dealt", R"({"hand":[["7","♠"],["7","♠"],["7","♠"]]})", "\"hand\""},
      {"card.dealt", R"({"hand":[["7","♠"]],"calling_card_counts":[1]})",
       "\"calling_card_counts\" is not a record"},
      {"card.dealt", R"({"hand":[["7","♠"]],"calling_card_counts":{"♠":3}})",
       "\"calling_card_counts\" holds a count that is not 0, 1 or 2"},
      {"card.dealt", R"({"hand":[["7","♠"]],"calling_card_counts":{"X":1}})",
       "\"calling_card_counts\" holds an entry that is no suit or joker"},
      {"card.bottom", R"({"hand":[["7","♠"]],"is_baguo":1})", "\"is_baguo\" is not true or false"},
      {"anti_call.calling", R"({"anti_suits":["♥","♥"]})", "\"anti_suits\" names an entry twice"},
      {"anti_call.calling", R"({"anti_suits":["7"]})", "\"anti_suits\" holds an entry"},
      {"anti_call.called", R"({"hand":[["7","♠"]]})", "\"anti_called_trump\" is missing"},
      {"anti_call.called", R"({"hand":[["7","♠"]],"anti_called_trump":"X"})",
       "\"anti_called_trump\" is not a suit or a joker"},
      {"card.play", R"({"trick":[]})", "\"saved_hands\" is missing"},
      {"card.play", R"({"saved_hands":[[],[],[]],"trick":[]})",
       "\"saved_hands\" is not four hands"},
      {"card.play", R"({"saved_hands":[[],[],[],[]]})", "\"trick\" is missing"},
      {"card.play", R"({"saved_hands":[[],[],[],[]],"trick":[[5,[["2","♠"]]]]})",
       "\"trick 0\" is not a seat from 0 to 3"},
      {"card.play", R"({"saved_hands":[[],[],[],[]],"trick":[[1,[]]]})",
       "\"trick 0\" holds no card"},
      {"card.play",
       R"({"saved_hands":[[],[],[],[]],"trick":[[1,[["2","♠"]]],[2,[["2","♠"]]],[3,[["2","♠"]]]]})",
       "more cards than two packs"},
      {"card.play", R"({"saved_hands":[[["2","♠"]],[["2","♠"]],[["2","♠"]],[]],"trick":[]})",
       "more cards than two packs"},
      {"round.result", R"({"num_user":5})", "\"num_user\" is not a whole number from 1 to 4"},
      {"round.result", R"({"num_user":0})", "\"num_user\""},
      {"round.result", R"({"total_attack_score":-5})", "\"total_attack_score\""},
      {"round.result", R"({"total_attack_score":1e30})", "\"total_attack_score\""},
      {"round.result", R"({"total_attack_score":"120"})", "\"total_attack_score\""},
      {"round.result", R"({"is_winner":"yes"})", "\"is_winner\" is not true or false"},
  };
  for (const auto& c : cases) {
    const auto r = read_presence(c.name, c.payload);
    EXPECT_EQ(r.outcome, ReadOutcome::refused) << c.name << " " << c.payload;
    EXPECT_FALSE(r.record);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.payload << ": " << r.reason;
    EXPECT_EQ(r.reason.find('\n'), std::string::npos);
  }
}

TEST(PresenceReading, TooLongTextsAndListsAreRefused) {
  // At 257 characters the name is refused outright; it is neither cut short nor replaced by
  // "Host".
  nlohmann::json long_name = {{"table_id", 1}, {"host_name", std::string(257, 'x')}};
  EXPECT_EQ(read_presence_payload("table.invite", long_name, ServerSeat{0}).outcome,
            ReadOutcome::refused);
  nlohmann::json many = {{"hand", nlohmann::json::array()}};
  // Inside an array, the pair of texts is pushed as a two-element list, the form of a card. The 34
  // copies of 2♠ also break the two-pack limit, so the reason checked below shows that the list's
  // length is what gets reported.
  for (int i = 0; i < 34; ++i) many["hand"].push_back({"2", "♠"});
  const auto r = read_presence_payload("card.dealt", many, ServerSeat{0});
  EXPECT_EQ(r.outcome, ReadOutcome::refused);
  EXPECT_NE(r.reason.find("more than 33 cards"), std::string::npos) << r.reason;
}

TEST(PresenceReading, ThePlayTurnNeedsTheUsersSeat) {
  // Four empty hands and an empty trick are otherwise valid, so the absent seat is the sole ground
  // for refusal: without it no server seat can be turned into a local place.
  const auto r =
      read_presence("card.play", R"({"saved_hands":[[],[],[],[]],"trick":[]})", std::nullopt);
  EXPECT_EQ(r.outcome, ReadOutcome::refused);
  EXPECT_NE(r.reason.find("the user holds no seat"), std::string::npos) << r.reason;
}

TEST(PresenceReading, OnlyNotifyFramesWithAKnownEventAreRead) {
  using livewire::Json;
  // Only the outcome is kept. This goes through read_presence_event, which has to find the event's
  // name in the data itself.
  const auto outcome = [](const std::string& type, const Json& data) {
    return read_presence_event(livewire::PresenceEvent{type, data}, ServerSeat{0}).outcome;
  };
  // The data is a good invitation, and the same data under "notify" at the end gives a record, so
  // here the frame type alone decides.
  EXPECT_EQ(outcome("message", Json{{"event", "table.invite"}, {"table_id", 1}}),
            ReadOutcome::unknown);
  EXPECT_EQ(outcome("notify", Json{{"event", "no.such"}}), ReadOutcome::unknown);
  // A name that is not a text, no name at all, or data that is not even an object counts as
  // unknown and not as refused; the lookup must cope with these shapes without throwing.
  EXPECT_EQ(outcome("notify", Json{{"event", 5}}), ReadOutcome::unknown);
  EXPECT_EQ(outcome("notify", Json{{"raw", "x"}}), ReadOutcome::unknown);
  EXPECT_EQ(outcome("notify", Json::array()), ReadOutcome::unknown);
  EXPECT_EQ(outcome("notify", Json{{"event", "table.invite"}, {"table_id", 1}}),
            ReadOutcome::record);
  // Thirteen is also the number of different event names read successfully by the tests above. A
  // new event changes this count and needs its own cases there.
  EXPECT_EQ(presence_event_names().size(), 13u);
}

}  // namespace
}  // namespace tarnwick::online
