/*
 * Checks self-play from two sides: its steps called directly (the deal, the removal of played
 * cards, one round with prepared hands) and whole games run from fixed seeds. Results reach the
 * tests as return values, as log lines gathered by a LogCapture that has to exist before play
 * starts, and through observers handed to play_game, which record or recheck what happens while
 * the game runs. The fixed seeds make a failure repeatable.
 */
#include <rulewright/bot/self_play.h>

#include <rulewright/bot/tests/bot_fixture.h>
#include <rulewright/bot/tests/round_invariants.h>
#include <rulewright/rules/deck.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

// The deck is shuffled in place, so its first 25 cards must equal the first hand. Four hands of 25
// and a bottom of 8 make 108 cards; comparing the sorted piles shows that no card was lost or
// doubled, and the check against a new deck shows that the order did change.
TEST(SelfPlay, DealsFourHandsAndTheBottomFromTheShuffledDeck) {
  Cards deck = create_deck();
  std::mt19937_64 rng(1);
  const auto [hands, bottom] = deal_cards(deck, rng);
  ASSERT_EQ(hands.size(), 4u);
  Cards all;
  for (const Cards& h : hands) {
    EXPECT_EQ(h.size(), 25u);
    all.insert(all.end(), h.begin(), h.end());
  }
  EXPECT_EQ(bottom.size(), 8u);
  EXPECT_EQ(Cards(deck.begin(), deck.begin() + 25), hands[0]);
  all.insert(all.end(), bottom.begin(), bottom.end());
  Cards full = create_deck();
  EXPECT_NE(deck, full);
  std::sort(all.begin(), all.end());
  std::sort(full.begin(), full.end());
  EXPECT_EQ(all, full);
}

// A seed names the same deal on every machine: the first cards of a few seeded deals.
TEST(SelfPlay, SeededDealsArePinned) {
  const struct {
    std::uint64_t seed;
    const char* first_cards;
  } cases[] = {{1, "5H 2H 8D 7C QH QC 8S QS"}, {42, "QH RJ 8D JS 10D 6C KC 7D"}};
  for (const auto& c : cases) {
    Cards deck = create_deck();
    std::mt19937_64 rng(c.seed);
    // The returned hands are ignored and only the order left in the deck is compared, so a change
    // to the shuffle, or to how it draws from the generator, fails here.
    deal_cards(deck, rng);
    EXPECT_EQ(notation(Cards(deck.begin(), deck.begin() + 8)), c.first_cards) << c.seed;
  }
}

// Thirty cards give seat 0 its 25, seat 1 the remaining 5 and the others none: each hand is filled
// in turn, not card by card around the table.
TEST(SelfPlay, AShortDeckLeavesShortHandsAndNoBottom) {
  Cards deck = cards(
      "AS KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS "
      "KS AS AH KH QH JH");
  std::mt19937_64 rng(3);
  const auto [hands, bottom] = deal_cards(deck, rng);
  EXPECT_EQ(hands[0].size(), 25u);
  EXPECT_EQ(hands[1].size(), 5u);
  EXPECT_TRUE(hands[2].empty());
  EXPECT_TRUE(hands[3].empty());
  EXPECT_TRUE(bottom.empty());
}

TEST(SelfPlay, NoRoundsWritesOnlyTheGameOverLine) {
  testsupport::LogCapture cap;
  std::mt19937_64 rng(1);
  play_game(0, rng);
  EXPECT_EQ(cap.lines(), std::vector<std::string>{"INFO \n=== Game Over ==="});
}

TEST(SelfPlay, TakingOutACardTheHandLacksIsAnError) {
  Cards hand = cards("AS KS KS");
  // One of the two kings leaves. The refusals below cover a play whose first card is held and
  // second is not, a second copy the hand no longer has, and a single missing card.
  take_cards_out(hand, cards("KS"), 2);
  EXPECT_EQ(notation(hand), "AS KS");
  EXPECT_THROW(take_cards_out(hand, cards("AS QS"), 2), SelfPlayError);
  EXPECT_THROW(take_cards_out(hand, cards("KS KS"), 2), SelfPlayError);
  EXPECT_THROW(take_cards_out(hand, cards("QS"), 2), SelfPlayError);  // a single not held
  EXPECT_EQ(notation(hand), "AS KS");  // a refused play takes nothing
}

TEST(SelfPlay, APlayOfSeveralCardsTakesOneCopyEachAndKeepsTheHandsOrder) {
  Cards hand = cards("AS KS QS KS 5H AS 5H");
  take_cards_out(hand, cards("5H KS KS"), 1);
  EXPECT_EQ(notation(hand), "AS QS AS 5H");
  // The refusal names the card held too few times, even when another card of the play comes
  // first in it and is missing as well.
  try {
    // Two aces are held and three are asked for, while 3D is not held at all; the message still
    // has to name the ace.
    take_cards_out(hand, cards("AS 3D AS AS"), 1);
    ADD_FAILURE() << "no refusal";
  } catch (const SelfPlayError& e) {
    EXPECT_NE(std::string(e.what()).find("('A', '♠') more often"), std::string::npos) << e.what();
  }
  EXPECT_EQ(notation(hand), "AS QS AS 5H");
}

// Builds the bots in seat order and copies each hand in, so a test that alters a hand has to do so
// before calling this.
std::vector<RuleBasedBot> seated(const Hands& hands, const char* trump_suit) {
  std::vector<RuleBasedBot> bots;
  for (int seat = 0; seat < 4; ++seat) {
    bots.push_back(testing::make_bot(seat, {}, "", trump_suit));
    bots.back().hand = hands[static_cast<std::size_t>(seat)];
  }
  return bots;
}

TEST(SelfPlay, TheStartingPlayerAndTheSeatOppositeDefend) {
  Cards deck = create_deck();
  std::mt19937_64 rng(5);
  const auto [hands, bottom] = deal_cards(deck, rng);
  std::vector<RuleBasedBot> bots = seated(hands, "♠");
  testsupport::LogCapture cap;
  simulate_round(bots, "♠", "7", 3, bottom, 3);
  const auto lines = cap.messages();
  EXPECT_TRUE(testing::has_line(cap, "DEBUG Defense: Players [3, 1], Attack: Players [0, 2]"));
  std::vector<std::string> first_trick;
  for (const std::string& line : lines) {
    // Keeps the first four play lines, cut to the eight characters of "Player N". Seat 3 starts,
    // so the order wraps round to 0.
    if (line.rfind("Player ", 0) == 0 && line.find(" plays: ") != std::string::npos) {
      first_trick.push_back(line.substr(0, 8));
    }
    if (first_trick.size() == 4) break;
  }
  EXPECT_EQ(first_trick,
            (std::vector<std::string>{"Player 3", "Player 0", "Player 1", "Player 2"}));
  EXPECT_TRUE(cap.contains("Attack Team Score: "));
}

TEST(SelfPlay, AnEmptyHandPlaysNoTrickAndTheDefenseHolds) {
  Cards deck = create_deck();
  std::mt19937_64 rng(5);
  auto [hands, bottom] = deal_cards(deck, rng);
  // One empty hand is enough to stop the round before its first trick, though the other three
  // still hold 25 cards. The exact two-line list below also rules out a bottom score line.
  hands[1].clear();
  std::vector<RuleBasedBot> bots = seated(hands, "♠");
  testsupport::LogCapture cap(spdlog::level::info);
  EXPECT_EQ(simulate_round(bots, "♠", "7", 0, bottom, 0), 0);
  EXPECT_EQ(cap.lines(),
            (std::vector<std::string>{"INFO Attack Team Score: 0",
                                      "INFO Defense team holds — they win the round!"}));
}

// The result line follows the score: the attack needs more than 80.
TEST(SelfPlay, RoundLinesAgreeWithTheScore) {
  testsupport::LogCapture cap(spdlog::level::info);
  std::mt19937_64 rng(11);
  play_game(60, rng);
  const auto lines = cap.messages();
  int checked = 0;
  bool bottom_line = false;
  // Stops one line short of the end because a score line is judged together with the line after
  // it. The 19 characters skipped by substr are "Attack Team Score: ", and a score of exactly 80
  // still belongs to the defense.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("Attack team receives bottom score: ", 0) == 0) bottom_line = true;
    if (lines[i].rfind("Attack Team Score: ", 0) != 0) continue;
    const int score = std::stoi(lines[i].substr(19));
    EXPECT_EQ(lines[i + 1], score > 80 ? "Attack team wins the round!"
                                       : "Defense team holds — they win the round!");
    ++checked;
  }
  EXPECT_EQ(checked, 60);
  // At least one of the 60 rounds must have awarded the bottom score, otherwise that part of the
  // scoring went unexercised.
  EXPECT_TRUE(bottom_line);
  EXPECT_EQ(lines.front(), "\n=== Round 1 ===");
  EXPECT_EQ(lines.back(), "\n=== Game Over ===");
}

TEST(SelfPlay, ReplayingADeckReplaysTheRound) {
  struct Recorder : RoundObserver {
    std::vector<Cards> decks;
    std::vector<int> scores;
    void on_deal(const Cards& deck) override { decks.push_back(deck); }
    void on_round_end(int attack_score) override { scores.push_back(attack_score); }
  } played, replayed;
  std::mt19937_64 rng(9);
  play_game(5, rng, &played);
  // The replay generator has a different seed on purpose: equal scores then show that the result
  // follows from the recorded decks and not from the generator's draws.
  std::mt19937_64 replay_rng(1234);
  play_decks(played.decks, replay_rng, &replayed);
  EXPECT_EQ(replayed.scores, played.scores);
}

// Every rule the rounds must keep, over many seeded rounds.
TEST(SelfPlay, SeededRoundsKeepEveryInvariant) {
  int rounds = SELFPLAY_INVARIANT_ROUNDS;
  // The environment variable overrides the built-in round count, so a longer or shorter run needs
  // no rebuild.
  if (const char* env = std::getenv("TARNWICK_SELFPLAY_ROUNDS")) rounds = std::atoi(env);
  testing::RoundInvariants invariants;
  std::mt19937_64 rng(20240601);
  play_game(rounds, rng, &invariants);
  EXPECT_EQ(invariants.rounds, rounds);
  // Forty decisions are ten tricks of four seats. The floor guards against rounds that end early
  // and keep the invariants only because little was played.
  EXPECT_GT(invariants.decisions, 40L * rounds);
  for (const std::string& f : invariants.faults) ADD_FAILURE() << f;
}

// The rounds read each hand's suits from the groups they keep; a player given only its hand
// (filtering it) chooses the same cards at every decision.
TEST(SelfPlay, DecisionsFromTheKeptGroupsMatchDecisionsFromTheHandAlone) {
  struct Compare : RoundObserver {
    int decisions = 0;
    void on_decision(const RuleBasedBot& bot, const Trick& trick, const Cards& returned,
                     DecisionTime) override {
      ++decisions;
      // Asks the same bot again with the trick as it stood at its decision. Comparing the notation
      // fixes the order of the cards as well as the choice.
      EXPECT_EQ(notation(bot.play(trick)), notation(returned))
          << "seat " << bot.player_id << " hand " << notation(bot.hand);
    }
  } compare;
  std::mt19937_64 rng(777);
  play_game(40, rng, &compare);
  EXPECT_GT(compare.decisions, 40 * 40);
}

// An observer that reads no decisions is not called for them; it still sees every trick.
TEST(SelfPlay, AnObserverThatReadsNoDecisionsIsNotCalledForThem) {
  struct Counts : RoundObserver {
    bool reads = true;
    int decisions = 0;
    int tricks = 0;
    void on_decision(const RuleBasedBot&, const Trick&, const Cards&, DecisionTime) override {
      ++decisions;
    }
    void on_trick(const std::vector<RuleBasedBot>&, const Trick&, int, int) override { ++tricks; }
    bool reads_decisions() const override { return reads; }
  };
  for (bool reads : {true, false}) {
    Counts counts;
    counts.reads = reads;
    std::mt19937_64 rng(5);
    play_game(3, rng, &counts);
    EXPECT_GT(counts.tricks, 3 * 10);
    // Four seats decide in each trick, so the two counters must agree exactly; with reads off, the
    // trick count above still has to grow.
    EXPECT_EQ(counts.decisions, reads ? 4 * counts.tricks : 0);
  }
}

}  // namespace
}  // namespace rulewright
