/*
 * Plays rounds on a FakeTable in memory and checks the frames it sends, the refusals it gives and
 * the state it is left in. A harness turns the table's clock into a loop: a command or a pending
 * step produces output, the output goes to a log, and the log is read frame by frame so that hooks
 * and answering clients can send commands, which add to the same log. The tests then search that
 * log by channel, user and event. A seed fixes the deal, and the burial test tries seeds until one
 * suits it.
 */
#include "table_answers.h"
#include "table_round_check.h"

#include <testsupport/fakeserver/fake_table.h>

#include <rulewright/rules/rules.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace testsupport {
namespace {

using Json = nlohmann::ordered_json;
using rulewright::Card;
using rulewright::Cards;

constexpr int ANN = 7;
constexpr int BO = 8;

// Drives a table without a clock: every pending step runs at once (its delay is read, never
// waited for), and the clients in `answering` answer their turns as the rules allow.
class Harness {
 public:
  explicit Harness(FakeTableOptions options = quick_table_options()) : table("100", options) {}

  void seat(int user) { table.seat_user(user, "user" + std::to_string(user), "", 1); }

  // Handles what the table said; then runs pending steps until `done` holds or nothing is
  // pending. A hook sees each frame before the answering clients do.
  bool run(const std::function<bool()>& done = [] { return false; }) {
    // The cap turns a round that never ends into a failed test instead of a hang. Output is
    // handled before done is asked, and done before the next step runs, so a caller that stops on
    // a turn finds it still open with its time limit pending. With the default done, the loop runs
    // until nothing is pending and the result is false.
    for (int step = 0; step < 100000; ++step) {
      handle_output();
      if (done()) return true;
      if (!table.pending_delay_ms()) return done();
      table.run_pending();
    }
    return false;
  }

  // Puts the table's answer in the log, but nothing reacts to it until run reads on. A test can
  // therefore look at a refusal straight after the command, without moving the round.
  void command(int user, const Json& frame) {
    table.command(user, frame.dump());
    collect();
  }

  // Comparing the optionals splits the channel in two: without a user it gives the frames
  // addressed to the whole table, with a user just those meant for that user, such as errors and
  // table_state.
  std::vector<Json> table_frames(std::optional<int> user = std::nullopt) const {
    std::vector<Json> out;
    for (const auto& o : log)
      if (o.channel == TableOutgoing::Channel::table && o.user_id == user) out.push_back(o.frame);
    return out;
  }

  std::vector<Json> round_frames() const {
    std::vector<Json> out;
    for (const Json& f : table_frames())
      if (f.value("type", "") == "notify") out.push_back(f);
    return out;
  }

  std::vector<Json> presence(int user, const std::string& event = "") const {
    std::vector<Json> out;
    for (const auto& o : log)
      if (o.channel == TableOutgoing::Channel::presence && o.user_id == user &&
          (event.empty() || o.frame.value("event", "") == event))
        out.push_back(o.frame);
    return out;
  }

  // Looks at the last notify frame alone; a seat update that follows has another type and does not
  // change the answer.
  bool ended() const {
    const auto frames = round_frames();
    return !frames.empty() && frames.back().value("event", "") == "round.ended";
  }

  // The seats round_figures takes as the defending side. The host comes from the latest
  // called_card.reveal and is added only if partner_id does not list it, so that it is not counted
  // twice.
  std::vector<int> defense() const {
    const auto& records = table.records();
    int host = 0;
    for (const Json& f : round_frames())
      if (f.value("event", "") == "called_card.reveal") host = f["host_player"].get<int>();
    std::vector<int> seats = records[static_cast<std::size_t>(host)].partner_id;
    if (std::find(seats.begin(), seats.end(), host) == seats.end()) seats.push_back(host);
    return seats;
  }

  FakeTable table;
  std::vector<TableOutgoing> log;
  std::set<int> answering;
  std::function<bool(int user, const Json& frame)> hook;  // true: the frame is taken care of

 private:
  void collect() {
    for (auto& o : table.take_output()) log.push_back(std::move(o));
  }

  void handle_output() {
    collect();
    // The size is read afresh each time because a hook or an answer may append frames; those are
    // handled in this same pass.
    while (seen_ < log.size()) {
      // A copy, since commands sent below push to log and may move its elements while this frame
      // is still in use.
      const TableOutgoing o = log[seen_++];
      if (o.channel == TableOutgoing::Channel::table) {
        for (auto& [user, k] : knowledge_) k.learn(o.frame);
        for (int user : table.client_users()) knowledge_[user].learn(o.frame);
        continue;
      }
      // A presence frame must name its user. The hook comes first and, by returning true, keeps
      // the frame from the automatic answer even for a user in answering. The seat is looked up
      // last, because a user who has just left may have none.
      const int user = *o.user_id;
      if (hook && hook(user, o.frame)) continue;
      if (!answering.count(user)) continue;
      if (auto answer = answer_for(o.frame, *table.seat_of(user), knowledge_[user]))
        command(user, *answer);
    }
  }

  std::size_t seen_ = 0;
  std::map<int, RoundKnowledge> knowledge_;
};

// value with a default lets frames without an event, such as seat updates, count as no match
// instead of throwing.
std::size_t count_events(const std::vector<Json>& frames, const std::string& event) {
  return static_cast<std::size_t>(std::count_if(
      frames.begin(), frames.end(), [&](const Json& f) { return f.value("event", "") == event; }));
}

std::vector<Json> errors_to(const Harness& h, int user) {
  std::vector<Json> out;
  for (const Json& f : h.table_frames(user))
    if (f.value("type", "") == "error") out.push_back(f);
  return out;
}

TEST(FakeTableTest, PlaysAWholeRoundWithOneClientAndThreeComputerPlayers) {
  Harness h;
  h.seat(ANN);
  h.answering = {ANN};
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));

  const auto frames = h.round_frames();
  EXPECT_EQ(check_round_order(frames), "");
  EXPECT_EQ(frames.back()["reason"], "finished");
  const RoundFigures figures = round_figures(frames, h.defense());
  // Four hands of 25 and the 8 buried cards: 4 × 25 + 8 = 108, which is two packs of 54.
  EXPECT_EQ(figures.cards, 108u);
  EXPECT_TRUE(figures.two_packs);
  EXPECT_EQ(figures.points, 200);
  EXPECT_EQ(figures.reported_total, figures.attack_total);

  // The deal reaches the client step by step, with its calling cards counted.
  const auto dealt = h.presence(ANN, "card.dealt");
  ASSERT_EQ(dealt.size(), 25u);
  for (std::size_t i = 0; i < dealt.size(); ++i) {
    const Cards hand = cards_from_json(dealt[i]["hand"]).value();
    ASSERT_EQ(hand.size(), i + 1);
    int sevens_of_spades = 0;
    for (Card c : hand) sevens_of_spades += c == Card("7", "♠");
    // The trump rank is 7, so the count for spades follows the 7s of spades as the hand grows: 0
    // until the first arrives, and at most 2 with two packs.
    EXPECT_EQ(dealt[i]["calling_card_counts"]["♠"], sevens_of_spades);
    // One entry for each of the four suits, plus BJ and RJ.
    EXPECT_EQ(dealt[i]["calling_card_counts"].size(), 6u);
  }
  EXPECT_EQ(h.presence(ANN, "deal.finished").size(), 1u);
  const std::size_t tricks = count_events(frames, "trick.started");
  EXPECT_EQ(h.presence(ANN, "card.play").size(), tricks);  // one turn per trick
  const auto result = h.presence(ANN, "round.result");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]["total_attack_score"], figures.attack_total);
  EXPECT_EQ(result[0]["num_user"], 1);
  EXPECT_TRUE(errors_to(h, ANN).empty());
  EXPECT_EQ(h.table.phase(), FakeTable::Phase::idle);
}

TEST(FakeTableTest, ASeedGivesTheSameRoundAndTheNextRoundANewDeal) {
  // Plays one full round and returns Ann's dealt hand together with every card played, so equal
  // results for one seed cover the choices made in play too, not just the deal.
  auto first_hand = [](std::uint64_t seed) {
    Harness h(quick_table_options(seed));
    h.seat(ANN);
    h.answering = {ANN};
    h.command(ANN, {{"type", "start_game"}});
    h.run([&] { return h.ended(); });
    std::vector<Json> plays;
    for (const Json& f : h.round_frames())
      if (f["event"] == "card.played") plays.push_back(f);
    return std::pair{h.presence(ANN, "deal.finished").at(0)["hand"], plays};
  };
  EXPECT_EQ(first_hand(11), first_hand(11));
  EXPECT_NE(first_hand(11).first, first_hand(12).first);

  Harness h(quick_table_options(11));
  h.seat(ANN);
  h.answering = {ANN};
  h.command(ANN, {{"type", "start_game"}});
  h.run([&] { return h.ended(); });
  h.log.clear();
  h.command(ANN, {{"type", "start_game"}});
  // The log was emptied above, so a count of one means the second round's end, not the first's.
  std::size_t rounds_ended = 0;
  h.run([&] {
    rounds_ended = 0;
    for (const Json& f : h.round_frames()) rounds_ended += f["event"] == "round.ended";
    return rounds_ended == 1;
  });
  EXPECT_EQ(h.table.rounds_started(), 2);
  // The second round from seed 11 is expected to deal what seed 12 deals first: a table moves on
  // to the next seed for its next round.
  EXPECT_EQ(h.presence(ANN, "deal.finished").at(0)["hand"], first_hand(12).first);
}

TEST(FakeTableTest, TwoClientsAndTwoComputerPlayersShareOneRound) {
  Harness h;
  h.seat(ANN);
  h.seat(BO);
  EXPECT_EQ(h.table.seat_of(BO), 1);
  EXPECT_EQ(h.table.manager_seat(), 0);
  h.answering = {ANN, BO};
  // Ann took seat 0 and is the manager, so Bo's start is refused; the round begins with Ann's own
  // start below.
  h.command(BO, {{"type", "start_game"}});
  EXPECT_EQ(errors_to(h, BO).at(0)["code"], "not_manager");
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_EQ(check_round_order(h.round_frames()), "");
  const std::size_t tricks = count_events(h.round_frames(), "trick.started");
  EXPECT_EQ(h.presence(ANN, "card.play").size(), tricks);
  EXPECT_EQ(h.presence(BO, "card.play").size(), tricks);
  EXPECT_EQ(h.presence(BO, "round.result").at(0)["num_user"], 2);
  // Each client's turn shows the other's plays of the trick so far.
  bool saw_ann_in_bo_turn = false;
  // Each play in a trick is a pair of seat and cards, so play[0] == 0 is a play of Ann's. One such
  // turn is enough, since Ann need not play before Bo in every trick.
  for (const Json& turn : h.presence(BO, "card.play"))
    for (const Json& play : turn["trick"]) saw_ann_in_bo_turn |= play[0] == 0;
  EXPECT_TRUE(saw_ann_in_bo_turn);
}

TEST(FakeTableTest, RefusesCommandsOfTheWrongSeatPhaseOrShape) {
  Harness h;
  h.seat(ANN);
  // Seating produces output of its own; it is dropped so that each command below can be held to
  // exactly one answer.
  h.table.take_output();
  struct Case {
    const char* text;
    const char* code;
  };
  // The cases go from the outside in: text that is no JSON, JSON that is no object, an object of
  // unknown type, then known commands sent while no round is on.
  for (const Case& c : {Case{"not json", "bad_frame"}, Case{"[1,2]", "bad_frame"},
                        Case{R"({"type":"fly"})", "unknown_command"},
                        Case{R"({"type":"play_cards","cards_played":[["7","♠"]]})", "wrong_phase"},
                        Case{R"({"type":"call_card","suit":"♠","seat_no":0})", "wrong_phase"}}) {
    h.table.command(ANN, c.text);
    const auto out = h.table.take_output();
    ASSERT_EQ(out.size(), 1u) << c.text;
    EXPECT_EQ(out[0].user_id, ANN);
    EXPECT_EQ(out[0].frame["type"], "error");
    EXPECT_EQ(out[0].frame["code"], c.code) << c.text;
  }
  h.table.command(BO, R"({"type":"start_game"})");
  EXPECT_EQ(h.table.take_output().at(0).frame["code"], "not_seated");

  // During the deal: a call for another seat, and for a suit without a 7 in the hand.
  h.command(ANN, {{"type", "start_game"}});
  // One step is enough to bring the table into the deal, where call_card is no longer refused as
  // wrong_phase.
  h.table.run_pending();
  h.command(ANN, {{"type", "call_card"}, {"suit", "♠"}, {"seat_no", 2}});
  // Ann sits at 0. Seat 2 and a boolean are both refused as wrong_seat; the next call names the
  // right seat, so its suit is what fails.
  h.command(ANN, {{"type", "call_card"}, {"suit", "♠"}, {"seat_no", true}});
  h.command(ANN, {{"type", "call_card"}, {"suit", "X"}, {"seat_no", 0}});
  const auto errors = errors_to(h, ANN);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0]["code"], "wrong_seat");
  EXPECT_EQ(errors[1]["code"], "wrong_seat");
  EXPECT_EQ(errors[2]["code"], "bad_suit");
  h.command(ANN, {{"type", "start_game"}});
  EXPECT_EQ(h.table_frames(ANN).back()["event"], "table.not_ready");
}

// Ann calls the first suit she can, so the bottom comes to her.
bool call_first(Harness& h, int user, const Json& frame) {
  // True for every card.dealt, called or not, so the harness gives no answer of its own to the
  // deal; other frames are left to it.
  if (frame["event"] != "card.dealt") return false;
  // The length tells the keys apart: a suit symbol such as ♠ is three bytes in UTF-8, while BJ and
  // RJ are two. The call names seat 0, so this works for the user in the first seat alone.
  for (const auto& [suit, count] : frame["calling_card_counts"].items()) {
    if (suit.size() > 2 && count == 1) {  // a suit symbol, not "BJ"/"RJ"
      h.command(user, {{"type", "call_card"}, {"suit", suit}, {"seat_no", 0}});
      break;
    }
  }
  return true;
}

TEST(FakeTableTest, ABurialIsEightCardsOfTheHandAndTheTurnStaysOpenUntilThen) {
  // Who calls first depends on the deal, so seeds are tried until Ann gets the bottom. The test
  // checks one such seed and returns; it fails if none of the 39 gives it.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    Harness h(quick_table_options(seed));
    h.seat(ANN);
    bool called = false;
    h.hook = [&](int user, const Json& frame) {
      if (!called && frame["event"] == "card.dealt") {
        // An accepted call is shown to the whole table while a refusal goes to Ann alone, so
        // growth of the shared frames tells whether the call counted. Until then each new card
        // gives another try.
        const std::size_t before = h.table_frames().size();
        call_first(h, user, frame);
        called = h.table_frames().size() > before;
      }
      return frame["event"] == "card.bottom";
    };
    h.command(ANN, {{"type", "start_game"}});
    h.run([&] { return !h.presence(ANN, "card.bottom").empty(); });
    if (h.presence(ANN, "card.bottom").empty()) continue;  // a computer player called first
    const Json bottom = h.presence(ANN, "card.bottom")[0];
    const Cards hand = cards_from_json(bottom["hand"]).value();
    // Her 25 cards plus the 8 of the bottom, with nothing buried yet.
    ASSERT_EQ(hand.size(), 33u);
    const auto pending = h.table.pending_id();
    EXPECT_EQ(h.table.pending_delay_ms(), 1000);  // the burial's time limit

    // Two wrong burials: seven held cards are one short, while seven held cards and one she lacks
    // make eight, so only possession fails. 33 cards cannot cover the 54 kinds of a pack, so the
    // search finds one she lacks.
    Cards seven(hand.begin(), hand.begin() + 7);
    Cards unheld(hand.begin(), hand.begin() + 7);
    for (Card c : rulewright::create_deck())
      if (std::count(hand.begin(), hand.end(), c) == 0) {
        unheld.push_back(c);
        break;
      }
    Cards called_pair;
    // The third round frame is the one that carries the called suit.
    const std::string suit = h.round_frames()[2]["called_suit"];
    for (Card c : hand)
      if (c == Card("7", suit)) called_pair.push_back(c);
    // The second part of what discard_bottom returns is eight cards fit to bury, which serve as
    // the valid case; what it keeps is not needed here.
    const Cards legal = rulewright::discard_bottom(hand, rulewright::NO_TRUMP_SUIT, "7").second;
    // The flag has to match the cards: it is true only if the bottom frame allows it and the
    // burial contains a 7 of the called suit. Sending the opposite below turns an otherwise good
    // burial into a bad_payload.
    const bool baguo = bottom["is_baguo"].get<bool>() &&
                       std::count(legal.begin(), legal.end(), Card("7", suit)) > 0;
    auto burial = [&](const Cards& cards, bool flag) {
      return Json{{"type", "put_down_bottom"},
                  {"is_baguo", flag},
                  {"bottom_cards", cards_json(cards)},
                  {"calling_card_counts", bottom["calling_card_counts"]}};
    };
    h.command(ANN, burial(seven, false));
    h.command(ANN, burial(unheld, false));
    h.command(ANN, {{"type", "put_down_bottom"}, {"is_baguo", false}, {"bottom_cards", "x"}});
    h.command(ANN, burial(legal, !baguo));
    // Codes in the order of the four commands: too few cards, a card not in the hand, cards that
    // are no list, and a flag that contradicts the cards.
    std::vector<std::string> codes;
    for (const Json& e : errors_to(h, ANN)) codes.push_back(e["code"]);
    EXPECT_EQ(codes,
              (std::vector<std::string>{"bad_burial", "not_held", "bad_payload", "bad_payload"}));
    EXPECT_EQ(h.table.pending_id(), pending) << "a refusal leaves the turn's time limit running";
    EXPECT_EQ(h.table.phase(), FakeTable::Phase::burying);
    h.command(ANN, burial(legal, baguo));
    // Still the four from before, so this burial was accepted.
    EXPECT_EQ(errors_to(h, ANN).size(), 4u);
    // Kept in a variable because round_frames builds a new vector on each call, and the iterators
    // below must belong to one that stays alive.
    const auto frames = h.round_frames();
    const auto burial_shown = std::find_if(
        frames.begin(), frames.end(), [](const Json& f) { return f["event"] == "card.bottom"; });
    ASSERT_NE(burial_shown, frames.end());
    EXPECT_EQ((*burial_shown)["host_player"], 0);
    EXPECT_EQ((*(burial_shown + 1))["event"], "anti_call.waiting");
    EXPECT_EQ(h.table.records()[0].hand.size(), 25u);
    EXPECT_EQ(h.table.bottom(), legal);
    return;
  }
  FAIL() << "no seed gave Ann the bottom";
}

TEST(FakeTableTest, RefusesAPlayOutOfTurnAndAFollowTheRulesForbid) {
  Harness h;
  h.seat(ANN);
  h.answering = {ANN};
  bool refused_out_of_turn = false;
  bool refused_follow = false;
  // The harness keeps its own knowledge private, so the hook learns the trump suit from the
  // round's frames for itself.
  RoundKnowledge k;
  h.hook = [&](int user, const Json& frame) {
    if (frame["event"] != "card.play") return false;
    const Cards hand = cards_from_json(frame["saved_hands"][0]).value();
    if (!refused_out_of_turn) {
      // Bo has no seat at the table.
      h.command(BO, {{"type", "play_cards"}, {"cards_played", cards_json({hand[0]})}});
      refused_out_of_turn = true;
    }
    if (refused_follow || frame["trick"].empty()) return false;
    // The trick must already have a lead, and a lead of one card, so that a single card is a
    // follow of the right size and only the choice of card can be wrong.
    const Cards lead = cards_from_json(frame["trick"][0][1]).value();
    if (lead.size() != 1) return false;
    for (const Json& f : h.round_frames()) k.learn(f);
    const rulewright::TrumpSuit trump(*k.trump_suit);
    // If every card may follow, nothing is sent and a later turn is tried; refused_follow shows in
    // the end that a forbidden one was found.
    for (Card c : hand) {
      if (rulewright::is_valid_follow(hand, lead, {c}, trump, "7")) continue;
      const auto before = h.table_frames().size();
      const auto pending = h.table.pending_id();
      h.command(user, {{"type", "play_cards"}, {"cards_played", cards_json({c})}});
      EXPECT_EQ(h.table_frames().size(), before) << "nothing is played";
      EXPECT_EQ(errors_to(h, ANN).back()["code"], "invalid_follow");
      EXPECT_EQ(h.table.pending_id(), pending);
      // Asks for two copies of the card. That is also too many for a lead of one, yet the code is
      // not_held: the hand is checked before the follow.
      h.command(user, {{"type", "play_cards"}, {"cards_played", cards_json({c, c})}});
      EXPECT_EQ(errors_to(h, ANN).back()["code"], "not_held");
      refused_follow = true;
      break;
    }
    // False, so that Ann's usual answer still goes out for this turn, which the refusals left
    // open.
    return false;
  };
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_TRUE(refused_follow);
  EXPECT_EQ(errors_to(h, BO).at(0)["code"], "not_seated");
  EXPECT_EQ(check_round_order(h.round_frames()), "") << "the round goes on after refusals";

  // A client that plays while a computer player is to play is refused as the wrong seat.
  Harness w;
  w.seat(ANN);
  w.answering = {ANN};
  w.command(ANN, {{"type", "start_game"}});
  // Stops when Ann's play is the latest thing shown, with a computer player next in the trick. The
  // card sent below is one she holds, so only the turn is wrong.
  w.run([&] {
    const auto f = w.round_frames();
    return !f.empty() && f.back()["event"] == "card.played" && f.back()["player"] == 0;
  });
  const Cards hand = w.table.records()[0].hand;
  w.command(ANN, {{"type", "play_cards"}, {"cards_played", cards_json({hand[0]})}});
  EXPECT_EQ(errors_to(w, ANN).back()["code"], "wrong_seat");
}

TEST(FakeTableTest, AnInvalidPlayCanEndTheRound) {
  FakeTableOptions o = quick_table_options();
  o.invalid_play_ends_round = true;
  Harness h(o);
  h.seat(ANN);
  h.answering = {ANN};
  h.hook = [&](int user, const Json& frame) {
    // Acts on a lead only, and just when the hand has a fitting pair; otherwise the usual answer
    // goes out and a later lead is tried.
    if (frame["event"] != "card.play" || !frame["trick"].empty()) return false;
    // Jokers and 7s are passed over because they count as trumps whatever their suit, so the two
    // cards chosen differ in suit for the rules too.
    const Cards hand = cards_from_json(frame["saved_hands"][0]).value();
    // Two different cards of two suits are no lead.
    for (Card a : hand)
      for (Card b : hand)
        if (a.suit() != b.suit() && !a.is_joker() && !b.is_joker() && a.rank() != "7" &&
            b.rank() != "7") {
          h.command(user, {{"type", "play_cards"}, {"cards_played", cards_json({a, b})}});
          return true;
        }
    return false;
  };
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_EQ(h.round_frames().back()["reason"], "invalid_play");
  // An ended round leaves no step or time limit waiting.
  EXPECT_FALSE(h.table.pending_delay_ms());
}

TEST(FakeTableTest, TimeLimitsLetTheServerPlayForAClientThatDoesNotAnswer) {
  // Nobody is in answering, so each of Ann's turns stays open until run fires its time limit.
  Harness h;
  h.seat(ANN);
  int turns = 0;
  h.hook = [&](int, const Json& frame) {
    if (frame["event"] == "card.play") {
      ++turns;
      // The frame is handled before the next step runs, so the limit read here belongs to this
      // very turn.
      EXPECT_EQ(h.table.pending_delay_ms(), 2000);  // the play's time limit
    }
    return false;
  };
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_EQ(check_round_order(h.round_frames()), "");
  const auto tricks = static_cast<int>(count_events(h.round_frames(), "trick.started"));
  EXPECT_EQ(turns, tricks);
  int own_plays = 0;
  for (const Json& f : h.round_frames())
    own_plays += f["event"] == "card.played" && f["player"] == 0;
  EXPECT_EQ(own_plays, tricks);
  // Whether Ann gets the bottom depends on the deal. If she does, the time-out brings her hand
  // from 33 cards back to 25: the server buried eight for her.
  if (!h.presence(ANN, "card.bottom").empty()) {
    const auto timeout = h.presence(ANN, "bottom.timeout");
    ASSERT_EQ(timeout.size(), 1u);
    EXPECT_EQ(timeout[0]["hand"].size(), 25u);
  }
}

TEST(FakeTableTest, APlayTimeOutCanEndTheRound) {
  FakeTableOptions o = quick_table_options();
  o.play_timeout_ends_round = true;
  Harness h(o);
  h.seat(ANN);
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_EQ(h.round_frames().back()["reason"], "timeout");
  for (const Json& f : h.round_frames())
    EXPECT_FALSE(f["event"] == "card.played" && f["player"] == 0) << "nobody played for it";
  // One turn and no card: the round stops at the first turn she misses.
  EXPECT_EQ(h.presence(ANN, "card.play").size(), 1u);
  EXPECT_FALSE(h.table.pending_delay_ms());
}

TEST(FakeTableTest, TableStateGivesAReturningClientTheWholeTable) {
  Harness h;
  h.seat(ANN);
  h.answering = {ANN};
  Json turn;
  h.hook = [&](int user, const Json& frame) {
    // Takes the first turn with at least two plays already in the trick, so that the state has
    // something to show there.
    if (frame["event"] != "card.play" || frame["trick"].size() < 2 || !turn.is_null()) return false;
    turn = frame;
    h.command(user, {{"type", "get_table_state"}});
    return true;  // unanswered: the state is read while the turn is open
  };
  h.command(ANN, {{"type", "start_game"}});
  h.run([&] { return !turn.is_null(); });
  ASSERT_FALSE(turn.is_null());
  // table_state goes to the asker alone, so it is the last frame addressed to Ann.
  const Json state = h.table_frames(ANN).back();
  EXPECT_EQ(state["type"], "table_state");
  EXPECT_EQ(state["seats"]["0"]["user_id"], ANN);
  // A seat without a client has a null user_id, though a computer player plays there.
  EXPECT_EQ(state["seats"]["1"]["user_id"], nullptr);
  const Json& round = state["round"];
  EXPECT_EQ(round["phase"], "playing");
  EXPECT_EQ(round["awaiting"], "play");
  EXPECT_EQ(round["current_player"], 0);
  EXPECT_EQ(round["hand"], turn["saved_hands"][0]);
  EXPECT_EQ(round["trick"], turn["trick"]);
  EXPECT_EQ(round["trump_rank"], "7");
  EXPECT_EQ(round["hand_counts"].size(), 4u);

  h.table.unseat(ANN);
  // Handles what unseat produced and then runs until nothing is pending.
  h.run();
  const auto left = h.table_frames().back();
  EXPECT_EQ(left["type"], "table_seat_update");
  EXPECT_EQ(left["action"], "left");
  EXPECT_EQ(h.table.phase(), FakeTable::Phase::idle) << "a table without clients stops";
}

TEST(FakeTableTest, AComputerPlayerTakesOverTheSeatOfAClientThatLeaves) {
  Harness h;
  h.seat(ANN);
  h.seat(BO);
  h.answering = {ANN};
  bool left = false;
  h.hook = [&](int user, const Json& frame) {
    if (user == BO && frame["event"] == "card.play" && !left) {
      left = true;
      h.table.unseat(BO);
      // The seat no longer waits for Bo's time limit: the computer player's move is due at once.
      EXPECT_EQ(h.table.pending_delay_ms(), 0);
      return true;
    }
    return false;
  };
  h.command(ANN, {{"type", "start_game"}});
  ASSERT_TRUE(h.run([&] { return h.ended(); }));
  EXPECT_TRUE(left);
  EXPECT_EQ(h.round_frames().back()["reason"], "finished");
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

// Many deals, with two clients that play by the rules and anti-call whenever they may: every
// round ends in one of the ways a round ends, and a finished one adds up.
TEST(FakeTableTest, EveryDealOfManySeedsEndsAsARoundEnds) {
  std::map<std::string, int> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Harness h(quick_table_options(seed));
    h.seat(ANN);
    h.seat(BO);
    h.answering = {ANN, BO};
    h.hook = [&](int user, const Json& frame) {
      // On odd seeds Ann calls as soon as she may, so some hosts come to hold both called cards.
      if (seed % 2 == 1 && user == ANN && frame["event"] == "card.dealt" &&
          count_events(h.round_frames(), "card.called") == 0)
        return call_first(h, user, frame);
      if (frame["event"] != "anti_call.calling") return false;
      // Takes the last suit offered, so the frame must offer at least one.
      h.command(user, {{"type", "anti_call"}, {"anti_called_trump", frame["anti_suits"].back()}});
      return true;
    };
    h.command(ANN, {{"type", "start_game"}});
    ASSERT_TRUE(h.run([&] { return h.ended(); })) << "seed " << seed;
    const auto frames = h.round_frames();
    const std::string reason = frames.back()["reason"];
    ++seen[reason];
    // Counts rounds, not frames: several such events in one round add one.
    for (const char* e : {"card.assigned", "anti_call.called", "partner.revealed"})
      if (count_events(frames, e) > 0) ++seen[e];
    // The event is tested first because reading a missing key of a const Json is undefined; is_1v3
    // is read from partner.revealed alone.
    for (const Json& f : frames)
      if (f["event"] == "partner.revealed" && f["is_1v3"] == true) ++seen["1v3"];
    EXPECT_TRUE(errors_to(h, ANN).empty() && errors_to(h, BO).empty()) << "seed " << seed;
    // The sums are checked for finished rounds alone; the others still had to end and to cause no
    // error.
    if (reason != "finished") continue;
    EXPECT_EQ(check_round_order(frames), "") << "seed " << seed;
    const RoundFigures figures = round_figures(frames, h.defense());
    EXPECT_EQ(figures.cards, 108u) << "seed " << seed;
    EXPECT_TRUE(figures.two_packs) << "seed " << seed;
    EXPECT_EQ(figures.points, 200) << "seed " << seed;
    EXPECT_EQ(figures.reported_total, figures.attack_total) << "seed " << seed;
  }
  // The deals of these seeds cover the ways to the tricks.
  EXPECT_GT(seen["finished"], 30);
  EXPECT_GT(seen["anti_call.called"], 0);
  EXPECT_GT(seen["card.assigned"], 0);
  EXPECT_GT(seen["1v3"], 0);
}

}  // namespace
}  // namespace testsupport
