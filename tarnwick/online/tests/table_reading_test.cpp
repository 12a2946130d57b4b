/*
 * Checks how JSON payloads of table events become typed records, with most seats turned into local
 * numbers, and when a payload is refused, passed over or unknown. The read() helper parses the
 * text and calls read_table_payload, and record_of() takes the expected record out of the reading.
 * The last test goes through read_table_event instead, which first has to find the event's name in
 * the frame.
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

// The payload has to be well-formed JSON, since parse() throws otherwise; the malformed cases
// below are therefore wrong in content, not in syntax. Passing std::nullopt as the last argument
// stands for a user without a seat.
TableReading read(const std::string& name, const std::string& payload,
                  std::optional<ServerSeat> my_seat_no = ServerSeat(1)) {
  return read_table_payload(name, nlohmann::json::parse(payload), my_seat_no);
}

// EXPECT_EQ reports a wrong outcome without ending the test, and a default R is returned so that
// the caller can go on comparing. Checking the alternative before std::get keeps a record of
// another type from throwing.
template <class R>
R record_of(const TableReading& r) {
  EXPECT_EQ(r.outcome, ReadOutcome::record) << r.name << ": " << r.reason;
  if (!r.record || !std::holds_alternative<R>(*r.record)) return R{};
  return std::get<R>(*r.record);
}

// Own seat 1 throughout: seat 1 is local 0, seat 2 local 1, seat 3 local 2, seat 0 local 3.
TEST(TableReading, RoundEventsWithSeatsAsLocalNumbers) {
  // A chat line names no seat, so nothing in it depends on the user's own place.
  EXPECT_EQ(
      record_of<ChatLine>(read("table.chat_message", R"({"sender_name":"Ann","message":"hi"})")),
      (ChatLine{"Ann", "hi"}));
  // A reason the reader does not know and a missing reason both read as other; neither makes the
  // payload malformed.
  EXPECT_EQ(record_of<RoundEnded>(read("round.ended", R"({"reason":"timeout"})")).reason,
            EndReason::other);
  EXPECT_EQ(record_of<RoundEnded>(read("round.ended", R"({})")).reason, EndReason::other);
  // Cards travel as pairs of rank and suit, so ["K","♠"] is the card that the test notation writes
  // as KS.
  EXPECT_EQ(record_of<RoundEnded>(
                read("round.ended", R"({"reason":"baguo","bottom_cards":[["K","♠"],["5","♥"]]})")),
            (RoundEnded{EndReason::baguo, cards("KS 5H")}));
  // A seat may arrive as a one-digit text as well as a number. Server seat 3 seen from seat 1 is 3
  // - 1 = 2.
  EXPECT_EQ(record_of<CardCalled>(
                read("card.called", R"({"called_suit":"♥","host_player":"3","nickname":"Cy"})")),
            (CardCalled{false, trump_named("♥"), PlayerNo{2}, "Cy"}));
  // An assigned card gives the same record type as a called one, told apart by the first field. An
  // absent nickname stays none.
  EXPECT_EQ(record_of<CardCalled>(read("card.assigned", R"({"called_suit":"♣","host_player":1})")),
            (CardCalled{true, trump_named("♣"), PlayerNo{0}, std::nullopt}));
  // Seats below the user's own wrap round: 0 - 1 + 4 = 3.
  EXPECT_EQ(record_of<DealFinished>(read("deal.finished", R"({"host_player":0})")).host_player,
            PlayerNo{3});
  EXPECT_EQ(record_of<BottomPutDown>(read("card.bottom", R"({"host_player":2})")).host_player,
            PlayerNo{1});
  // An anti-call may name a joker, while "BJ" as a called suit is refused further down.
  EXPECT_EQ(record_of<AntiCalled>(read("anti_call.called",
                                       R"({"player":3,"anti_called_trump":"BJ","nickname":"D"})")),
            (AntiCalled{PlayerNo{2}, trump_named("BJ"), "D"}));
  EXPECT_EQ(record_of<CalledCardReveal>(read(
                "called_card.reveal", R"({"called_suit":"♦","trump_suit":"RJ","host_player":1})")),
            (CalledCardReveal{trump_named("♦"), trump_named("RJ"), PlayerNo{0}}));
  // The play leads because the player and the trick leader are both seat 2. The same card twice is
  // accepted, but a third copy is refused below.
  EXPECT_EQ(
      record_of<CardPlayed>(read(
          "card.played", R"({"player":2,"trick_leader":2,"played_cards":[["A","♠"],["A","♠"]]})")),
      (CardPlayed{PlayerNo{1}, true, cards("AS AS")}));
  // Here the leader is seat 0 and the player seat 2, so the play follows.
  EXPECT_FALSE(
      record_of<CardPlayed>(
          read("card.played", R"({"player":2,"trick_leader":0,"played_cards":[["A","♠"]]})"))
          .leads);
  // A missing "is_1v3" reads as false, and then no host is needed.
  EXPECT_EQ(record_of<PartnerRevealed>(read("partner.revealed", R"({"player":0})")),
            (PartnerRevealed{PlayerNo{3}, false, std::nullopt}));
  // A null player means that no partner exists, which differs from a missing "player", refused
  // below. With "is_1v3" true the host has to be given.
  EXPECT_EQ(record_of<PartnerRevealed>(
                read("partner.revealed", R"({"player":null,"is_1v3":true,"host_player":1})")),
            (PartnerRevealed{std::nullopt, true, PlayerNo{0}}));
  // An absent total stays none rather than becoming 0, so it cannot be taken for a real score.
  EXPECT_EQ(record_of<ScoreTotal>(read("score.total", R"({})")).total_attack_score, std::nullopt);
  // The scores arrive by server seat and are stored by local number. Local 0 is seat 1 with 20,
  // then come seats 2 and 3 with 30 and 40, and local 3 is seat 0 with 10.
  EXPECT_EQ(record_of<ScoreUpdate>(read("score.update", R"({"scores":[10,20,30,40]})")).scores,
            (std::array<std::int64_t, 4>{20, 30, 40, 10}));
  EXPECT_TRUE(record_of<ShowBottom>(read("show.bottom", R"({})")).bottom_cards.empty());
  EXPECT_FALSE(record_of<RoundWinner>(read("round.winner", R"({})")).host_wins);
}

TEST(TableReading, SeatFrames) {
  const auto state = record_of<TableState>(read(
      "table_state",
      R"({"seats":{"0":{"user_id":5,"nickname":"Ann","avatar":"https://h/a.png","title_level":2},
                   "2":{"user_id":null,"nickname":"Player_2","avatar":null,"title_level":null}}})"));
  // The table state keeps server seat numbers as its index: Ann is at 0 here, although seat 0
  // would be local 3. Her numeric user id is stored as text.
  EXPECT_EQ(state.seats[0], (SeatRecord{"5", "Ann", "https://h/a.png", 2}));
  // A seat listed with a null user still gives a record, while seat 1, which the payload leaves
  // out, gives none.
  EXPECT_EQ(state.seats[2], (SeatRecord{std::nullopt, "Player_2", std::nullopt, std::nullopt}));
  EXPECT_FALSE(state.seats[1]);
  // Unlike the table state, a seat update carries the local number, so seat 3 becomes 2.
  EXPECT_EQ(
      record_of<SeatUpdate>(read(
          "table_seat_update",
          R"({"action":"joined","seat_no":3,"nickname":"E","avatar":"a.png","title_level":4})")),
      (SeatUpdate{SeatAction::joined, PlayerNo{2}, "E", "a.png", 4, std::nullopt}));
  // A hand-over to seat 0 is a hand-over to seat 0, not the absence of one.
  EXPECT_EQ(record_of<SeatUpdate>(
                read("table_seat_update", R"({"action":"left","seat_no":0,"new_host_seat_no":0})")),
            (SeatUpdate{SeatAction::left, PlayerNo{3}, std::nullopt, std::nullopt, std::nullopt,
                        PlayerNo{3}}));
  // An action the reader does not know is passed over, not refused, and so is a play without cards
  // below.
  EXPECT_EQ(read("table_seat_update", R"({"action":"moved","seat_no":0})").outcome,
            ReadOutcome::passed_over);
  EXPECT_EQ(read("card.played", R"({"player":1,"played_cards":[]})").outcome,
            ReadOutcome::passed_over);
}

// A name rings no bell, colours no terminal and turns no text around: its controls are left out.
TEST(TableReading, NamesComeWithoutControlsOrDirectionOverrides) {
  const std::string eve = R"("Eve\u0007\u001b[31m\u202e\u2066")";
  // Only the escape character itself goes; the "[31m" behind it is ordinary text and stays.
  const std::string shown = "Eve[31m";
  EXPECT_EQ(record_of<ChatLine>(
                read("table.chat_message", R"({"sender_name":)" + eve + R"(,"message":"hi"})"))
                .sender_name,
            shown);
  EXPECT_EQ(record_of<CardCalled>(read("card.called", R"({"called_suit":"♠","host_player":1,)"
                                                      R"("nickname":)" +
                                                          eve + "}"))
                .nickname,
            shown);
  EXPECT_EQ(
      record_of<AntiCalled>(read("anti_call.called",
                                 R"({"player":2,"anti_called_trump":"♥","nickname":)" + eve + "}"))
          .nickname,
      shown);
  EXPECT_EQ(record_of<TableState>(
                read("table_state", R"({"seats":{"0":{"user_id":5,"nickname":)" + eve + "}}}"))
                .seats[0]
                ->nickname,
            shown);
  EXPECT_EQ(record_of<SeatUpdate>(read("table_seat_update",
                                       R"({"action":"joined","seat_no":3,"nickname":)" + eve + "}"))
                .nickname,
            shown);
}

// The cases sit just past what is accepted: nine bottom cards where 8 are allowed, a third copy of
// a card, seat 4, and the two-digit text "12" where "3" would pass. One bad field refuses the
// whole payload, as a trick leader of 9 does beside a valid card.
TEST(TableReading, MalformedPayloadsAreRefusedWithAOneLineReason) {
  const struct {
    const char* name;
    const char* payload;
    // A part of the expected reason, not the whole: some cases give just the field's name and
    // leave the rest of the wording free.
    const char* reason;
  } cases[] = {
      {"table.chat_message", R"({"sender_name":"A"})", "\"message\" is missing"},
      {"table.chat_message", R"({"message":"x","sender_name":{}})",
       "\"sender_name\" is not a text"},
      {"round.ended", R"({"reason":"baguo","bottom_cards":{}})", "\"bottom_cards\" is not a list"},
      {"round.ended",
       R"({"reason":"baguo","bottom_cards":[["2","♠"],["2","♠"],["3","♠"],["4","♠"],["5","♠"],["6","♠"],["7","♠"],["8","♠"],["9","♠"]]})",
       "holds more than 8 cards"},
      {"card.called", R"({"called_suit":"BJ","host_player":1})", "\"called_suit\" is not a suit"},
      {"card.called", R"({"called_suit":"♠"})", "\"host_player\" is missing"},
      {"card.called", R"({"called_suit":"♠","host_player":4})", "\"host_player\" is not a seat"},
      {"card.called", R"({"called_suit":"♠","host_player":-1})", "\"host_player\" is not a seat"},
      {"card.called", R"({"called_suit":"♠","host_player":true})", "\"host_player\" is not a seat"},
      {"card.called", R"({"called_suit":"♠","host_player":"12"})", "\"host_player\" is not a seat"},
      {"card.called", R"({"called_suit":"♠","host_player":1.5})", "\"host_player\" is not a seat"},
      {"deal.finished", R"({})", "\"host_player\" is missing"},
      {"card.bottom", R"({"host_player":[1]})", "\"host_player\" is not a seat"},
      {"anti_call.called", R"({"anti_called_trump":"♠"})", "\"player\" is missing"},
      {"anti_call.called", R"({"player":1,"anti_called_trump":"7"})", "\"anti_called_trump\""},
      {"called_card.reveal", R"({"called_suit":"♠","host_player":1})", "\"trump_suit\" is missing"},
      {"card.played", R"({"player":1})", "\"played_cards\" is missing"},
      {"card.played", R"({"player":1,"played_cards":[["A","♠"],["A","♠"],["A","♠"]]})",
       "\"played_cards\""},
      {"card.played", R"({"player":1,"played_cards":[["A","X"]]})", "\"played_cards\""},
      {"card.played", R"({"player":1,"trick_leader":9,"played_cards":[["A","♠"]]})",
       "\"trick_leader\" is not a seat"},
      {"partner.revealed", R"({})", "\"player\" is missing"},
      {"partner.revealed", R"({"player":1,"is_1v3":true})", "\"host_player\" is missing"},
      {"score.total", R"({"total_attack_score":-1})", "\"total_attack_score\""},
      {"score.total", R"({"total_attack_score":99999999999})", "\"total_attack_score\""},
      {"score.update", R"({})", "\"scores\" is missing"},
      {"score.update", R"({"scores":[1,2,3]})", "\"scores\" is not four numbers"},
      {"score.update", R"({"scores":[1,2,3,"4"]})", "\"scores\" 3 is not a score"},
      {"score.update", R"({"scores":[1,2,3,-4]})", "\"scores\" 3 is not a score"},
      {"show.bottom", R"({"bottom_cards":[["2"]]})", "\"bottom_cards\" entry 0 is not a card"},
      {"round.winner", R"({"host_wins":"true"})", "\"host_wins\" is not true or false"},
      {"table_state", R"({})", "\"seats\" is missing"},
      {"table_state", R"({"seats":[]})", "\"seats\" is not a record of seats"},
      {"table_state", R"({"seats":{"4":{}}})", "\"seats\" holds an entry that is no seat"},
      {"table_state", R"({"seats":{"0":"x"}})", "\"seats 0\" is not a seat record"},
      {"table_state", R"({"seats":{"0":{"user_id":"a b"}}})", "\"seats 0 user_id\" is not an id"},
      {"table_state", R"({"seats":{"0":{"title_level":1000}}})",
       "\"seats 0 title_level\" is not a title level"},
      {"table_seat_update", R"({"action":"joined"})", "\"seat_no\" is missing"},
      {"table_seat_update", R"({"action":"joined","seat_no":1,"title_level":-2})",
       "\"title_level\""},
      {"table_seat_update", R"({"action":"left","seat_no":1,"new_host_seat_no":7})",
       "\"new_host_seat_no\" is not a seat"},
  };
  for (const auto& c : cases) {
    const auto r = read(c.name, c.payload);
    EXPECT_EQ(r.outcome, ReadOutcome::refused) << c.name << " " << c.payload;
    // A refusal must not leave a half-read record behind for a caller to use.
    EXPECT_FALSE(r.record);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.payload << ": " << r.reason;
    // A line break in the reason would split one refusal over several lines wherever it is written
    // out.
    EXPECT_EQ(r.reason.find('\n'), std::string::npos);
  }
}

// These payloads have nothing else wrong with them, so the missing own seat alone causes the
// refusal. That holds even for a table state with no seats in it and for four equal scores, where
// no placing would show.
TEST(TableReading, SeatsCannotBePlacedWithoutTheUsersSeat) {
  for (const auto& [name, payload] : std::vector<std::pair<std::string, std::string>>{
           {"card.called", R"({"called_suit":"♠","host_player":1})"},
           {"card.played", R"({"player":1,"played_cards":[["A","♠"]]})"},
           {"table_state", R"({"seats":{}})"},
           {"score.update", R"({"scores":[0,0,0,0]})"}}) {
    const auto r = read(name, payload, std::nullopt);
    EXPECT_EQ(r.outcome, ReadOutcome::refused) << name;
    EXPECT_NE(r.reason.find("the user holds no seat"), std::string::npos) << r.reason;
  }
}

TEST(TableReading, EventNamesAndFrameTypesAreMatchedOnTheirOwnField) {
  using livewire::Json;
  // Builds a whole frame, so that the frame's type and the fields of its data can be set to
  // disagree.
  const auto outcome = [](const std::string& type, const Json& data) {
    return read_table_event(livewire::GameTableEvent{type, data}, ServerSeat{0}).outcome;
  };
  // Inside a "notify" frame the name is taken from "event", and "table_state" is not accepted
  // there because it is a frame type.
  EXPECT_EQ(outcome("notify", Json{{"event", "table_state"}, {"seats", Json::object()}}),
            ReadOutcome::unknown);
  // The reverse also fails: an event name used as the frame type is unknown, although its fields
  // would read well under "notify".
  EXPECT_EQ(outcome("card.called", Json{{"called_suit", "♠"}, {"host_player", 1}}),
            ReadOutcome::unknown);
  EXPECT_EQ(
      outcome("notify", Json{{"event", "card.called"}, {"called_suit", "♠"}, {"host_player", 1}}),
      ReadOutcome::record);
  EXPECT_EQ(outcome("table_state", Json{{"type", "table_state"}, {"seats", Json::object()}}),
            ReadOutcome::record);
  EXPECT_EQ(outcome("table_dissolved", Json{{"type", "table_dissolved"}}), ReadOutcome::record);
  // The right frame type is not enough when the data is null and so carries no "type" of its own.
  EXPECT_EQ(outcome("table_dissolved", Json(nullptr)), ReadOutcome::unknown);
  // Adding or removing an event name has to change this count too.
  EXPECT_EQ(table_event_names().size(), 26u);
}

}  // namespace
}  // namespace tarnwick::online
