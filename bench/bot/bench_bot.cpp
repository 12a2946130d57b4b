// How long the computer player takes for one lead, one follow and one whole round, each from a
// state two packs can deal.
#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/bot/self_play.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>

#include <bench/two_packs.h>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using rulewright::Cards;
using rulewright::RuleBasedBot;

// A full 25-card hand of a seeded deal, in display order.
RuleBasedBot dealt_bot(std::uint64_t seed, int seat) {
  Cards deck = rulewright::create_deck();
  std::mt19937_64 rng(seed);
  const auto hands = rulewright::deal_cards(deck, rng).first;
  RuleBasedBot bot(seat, "♥", "7");
  bot.hand = rulewright::sort_cards(hands[static_cast<std::size_t>(seat)], "♥", "7");
  return bot;
}

void BM_LeadDecision(benchmark::State& state) {
  const RuleBasedBot bot = dealt_bot(1, 0);
  for (auto _ : state) benchmark::DoNotOptimize(bot.play({}));
}
BENCHMARK(BM_LeadDecision);

// A lead with no plain ace runs every try, down to the combination searches of the whole hand.
void BM_LeadDecisionAllTries(benchmark::State& state) {
  RuleBasedBot bot(0, "♥", "7");
  bot.hand = rulewright::sort_cards(
      Cards{{"RJ", "RJ"}, {"BJ", "BJ"}, {"7", "♠"}, {"K", "♥"}, {"J", "♥"}, {"9", "♥"}, {"5", "♥"},
            {"2", "♥"},   {"Q", "♠"},   {"J", "♠"}, {"9", "♠"}, {"8", "♠"}, {"5", "♠"}, {"3", "♠"},
            {"Q", "♣"},   {"10", "♣"},  {"8", "♣"}, {"6", "♣"}, {"4", "♣"}, {"2", "♣"}, {"Q", "♦"},
            {"J", "♦"},   {"9", "♦"},   {"5", "♦"}, {"3", "♦"}},
      "♥", "7");
  bench::require_two_packs(state, {&bot.hand});
  for (auto _ : state) benchmark::DoNotOptimize(bot.play({}));
}
BENCHMARK(BM_LeadDecisionAllTries);

// Fourth to play against a trump tractor while holding many trumps: the largest follow search.
void BM_FollowDecision(benchmark::State& state) {
  RuleBasedBot bot(3, "♥", "7");
  bot.partner_id = {1};
  bot.hand = rulewright::sort_cards(
      Cards{{"RJ", "RJ"}, {"BJ", "BJ"}, {"7", "♠"}, {"7", "♠"}, {"7", "♣"}, {"A", "♥"},  {"A", "♥"},
            {"K", "♥"},   {"K", "♥"},   {"Q", "♥"}, {"Q", "♥"}, {"J", "♥"}, {"10", "♥"}, {"9", "♥"},
            {"8", "♥"},   {"5", "♥"},   {"7", "♦"}, {"A", "♠"}, {"K", "♣"}, {"Q", "♣"},  {"J", "♦"},
            {"9", "♦"},   {"5", "♦"},   {"4", "♦"}, {"3", "♦"}},
      "♥", "7");
  const rulewright::Trick trick = {
      {0, Cards{{"4", "♥"}, {"4", "♥"}, {"3", "♥"}, {"3", "♥"}, {"2", "♥"}, {"2", "♥"}}},
      {1, Cards{{"6", "♥"}, {"6", "♥"}, {"8", "♥"}, {"9", "♥"}, {"10", "♥"}, {"J", "♥"}}},
      {2, Cards{{"2", "♠"}, {"3", "♠"}, {"4", "♠"}, {"5", "♠"}, {"6", "♠"}, {"8", "♠"}}}};
  bench::require_two_packs(state,
                           {&bot.hand, &trick[0].second, &trick[1].second, &trick[2].second});
  for (auto _ : state) benchmark::DoNotOptimize(bot.play(trick));
}
BENCHMARK(BM_FollowDecision);

void BM_SimulatedRound(benchmark::State& state) {
  std::mt19937_64 rng(1);
  for (auto _ : state) {
    Cards deck = rulewright::create_deck();
    const auto [hands, bottom] = rulewright::deal_cards(deck, rng);
    benchmark::DoNotOptimize(rulewright::play_dealt_round(hands, bottom, rng));
  }
}
BENCHMARK(BM_SimulatedRound);

}  // namespace
