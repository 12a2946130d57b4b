// The self-play harness: whole rounds with four computer players and no user. It deals, lets
// the rules choose the caller and the trump, buries, plays every trick and scores the round,
// writing each step to the "tarnwick" logger.
#pragma once

#include <rulewright/bot/decision_clock.h>
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rulewright {

// A round the harness cannot go on with (a player plays a card its hand does not hold).
class SelfPlayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hooks for tests and the self-play command; every default does nothing.
class RoundObserver {
 public:
  virtual ~RoundObserver() = default;
  // After the shuffle, with the deck in the order the hands are cut from.
  virtual void on_deal(const Cards& /*deck*/) {}
  // After the burial: the four players with their playing hands, and the buried cards.
  virtual void on_round_start(const std::vector<RuleBasedBot>& /*bots*/,
                              const Cards& /*discards*/) {}
  // The clock that times each decision for on_decision; none (the default) leaves the rounds
  // untimed, so an observer that reports no times adds no clock readings to them.
  virtual const DecisionClock* decision_clock() const { return nullptr; }
  // After each decision, before the cards leave the hand: the trick it was asked about, what
  // `play` returned (before any cut) and, with a decision clock, how long it took (else zero).
  virtual void on_decision(const RuleBasedBot& /*bot*/, const Trick& /*trick*/,
                           const Cards& /*returned*/, DecisionTime /*took*/) {}
  // Whether on_decision reads anything; an observer that says no is not called for decisions.
  virtual bool reads_decisions() const { return true; }
  // After each trick, the played cards taken out of the hands.
  virtual void on_trick(const std::vector<RuleBasedBot>& /*bots*/, const Trick& /*trick*/,
                        int /*winner*/, int /*score*/) {}
  virtual void on_round_end(int /*attack_score*/) {}
};

using Hands = std::vector<Cards>;

// Shuffles `deck` in place (Fisher-Yates with draw_below) and cuts it: seat i gets positions
// 25i to 25i+24, the bottom the cards from 100 on.
std::pair<Hands, Cards> deal_cards(Cards& deck, std::mt19937_64& rng);
// The cut alone, of a deck already in dealt order; a short deck leaves short hands.
std::pair<Hands, Cards> split_deal(const Cards& deck);

// Takes one equal card out of `hand` for each card of `played`; a card the hand does not hold
// throws SelfPlayError naming `player` and the card.
void take_cards_out(Cards& hand, const Cards& played, int player);

// Plays one round and returns the attack team's score. `bots[k]` is seat k; the bottom owner
// takes the bottom and buries, `starting_player` leads and defends with the seat opposite.
// Throws SelfPlayError when a play names a card its player does not hold.
int simulate_round(std::vector<RuleBasedBot>& bots, TrumpSuit trump_suit, TrumpRank trump_rank,
                   int starting_player, const Cards& bottom_cards, int bottom_owner,
                   RoundObserver* observer = nullptr);

// One round of a game from dealt hands: the trump choice (its random
// fallback draws from `rng`), four new players and simulate_round. The players take over the
// hands.
int play_dealt_round(Hands hands, const Cards& bottom, std::mt19937_64& rng,
                     RoundObserver* observer = nullptr);

// `rounds` rounds, each with a new shuffled deck, then the game-over line.
void play_game(int rounds, std::mt19937_64& rng, RoundObserver* observer = nullptr);
// One round per deck given in dealt order (replaying reported rounds), then the game-over line.
void play_decks(const std::vector<Cards>& decks, std::mt19937_64& rng,
                RoundObserver* observer = nullptr);

}  // namespace rulewright
