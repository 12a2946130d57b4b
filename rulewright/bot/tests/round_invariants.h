// Watches whole self-play rounds and records every broken rule: plays outside the hand, leads
// that fail the lead check, follows that leave out cards the follow match demands, cards lost
// between tricks, hands that empty on different tricks, points that do not add up.
#pragma once

#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/self_play.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/lead_check.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/scoring.h>
#include <testsupport/cards/card_notation.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rulewright::testing {

// Pass one object as the observer of a round or a whole game and read faults afterwards.
// on_round_start clears the running totals, on_trick adds to them and on_round_end compares them
// with the reported score, so the hooks depend on being called in that order. faults, rounds and
// decisions carry on across rounds.
class RoundInvariants : public RoundObserver {
 public:
  std::vector<std::string> faults;
  int rounds = 0;
  long decisions = 0;

  void on_deal(const Cards& deck) override { deck_ = deck; }

  void on_round_start(const std::vector<RuleBasedBot>& bots, const Cards& discards) override {
    discards_ = discards;
    played_ = 0;
    trick_points_ = 0;
    attack_points_ = 0;
    first_trick_ = true;
    // Two decks of 54 make 108: four hands of 25 and 8 buried cards.
    if (held(bots) + discards.size() != 108) fault("cards lost in the burial");
  }

  void on_decision(const RuleBasedBot& bot, const Trick& trick, const Cards& returned,
                   DecisionTime) override {
    ++decisions;
    // Kept as a lambda so the hand is turned into text only when a check fails, not on every
    // decision.
    const auto where = [&] {
      return "player " + std::to_string(bot.player_id) + " hand " +
             testsupport::notation(bot.hand) + " plays " + testsupport::notation(returned) +
             (trick.empty() ? "" : " to " + testsupport::notation(trick[0].second));
    };
    if (!cardlist::supplies(bot.hand, returned)) fault("play outside the hand: " + where());
    if (trick.empty()) {
      if (!is_valid_lead(returned, bot.trump_suit, bot.trump_rank)) fault("bad lead: " + where());
      return;
    }
    const Cards& lead = trick[0].second;
    // A hand shorter than the lead owes all it has: three cards against a lead of four means
    // three.
    const std::size_t wanted = std::min(lead.size(), bot.hand.size());
    if (returned.size() != wanted) fault("wrong count: " + where());
    // Throws are left out of the follow check; for them only the count and the cards held are
    // tested.
    if (!is_flush_pattern(detect_pattern(lead, bot.trump_suit, bot.trump_rank)) &&
        !is_valid_follow(bot.hand, lead, returned, bot.trump_suit, bot.trump_rank)) {
      fault("follow the rules refuse: " + where());
    }
  }

  void on_trick(const std::vector<RuleBasedBot>& bots, const Trick& trick, int winner,
                int score) override {
    if (first_trick_) {
      // The first leader defends with the seat opposite, so the attackers are its neighbours:
      // leader 2 gives (2+1)%4 = 3 and (2+3)%4 = 1.
      attack_ = {(trick[0].first + 1) % 4, (trick[0].first + 3) % 4};
      first_trick_ = false;
    }
    for (const Play& p : trick) played_ += p.second.size();
    trick_points_ += score;
    if (winner == attack_[0] || winner == attack_[1]) attack_points_ += score;
    last_winner_ = winner;
    // Holds only because the played cards have left the hands before this call. After a first
    // trick of singles it is 96 + 4 + 8.
    if (held(bots) + played_ + discards_.size() != 108) fault("cards lost in a trick");
    for (const RuleBasedBot& b : bots) {
      if (b.hand.size() != bots[0].hand.size()) fault("hands of different sizes");
    }
  }

  void on_round_end(int attack_score) override {
    ++rounds;
    const int bottom_points = calculate_score(Trick{{0, discards_}});
    // Fives count 5, tens and kings 10, which is 100 points a deck.
    if (trick_points_ + bottom_points != 200) fault("points do not add up to 200");
    if (played_ != 100) fault("not every card was played");
    const bool attack_last = last_winner_ == attack_[0] || last_winner_ == attack_[1];
    // The bottom counts only if the attackers took the last trick: 75 points in tricks and 10
    // buried give 85 then, otherwise 75.
    if (attack_score != attack_points_ + (attack_last ? bottom_points : 0)) {
      fault("attack score " + std::to_string(attack_score) + " is not its tricks and bottom");
    }
  }

 private:
  static std::size_t held(const std::vector<RuleBasedBot>& bots) {
    std::size_t n = 0;
    for (const RuleBasedBot& b : bots) n += b.hand.size();
    return n;
  }
  void fault(const std::string& what) {
    // Stops at 20 entries, so one early error that breaks every later check does not flood the
    // report.
    if (faults.size() < 20) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
  }

  Cards deck_;
  Cards discards_;
  std::size_t played_ = 0;
  int trick_points_ = 0;
  int attack_points_ = 0;
  int last_winner_ = 0;
  bool first_trick_ = true;
  // Two seats from the start keep the indexing in on_trick and on_round_end valid; the first trick
  // of each round replaces them.
  std::vector<int> attack_{1, 3};
};

}  // namespace rulewright::testing
