// The hot paths of the card rules: strength, pattern naming, the follow search, the trick
// winner, the hand sort, the check of one chosen follow against a big throw, and the throw check.
#include <rulewright/rules/rules.h>

#include <bench/two_packs.h>
#include <testsupport/cards/card_notation.h>

#include <benchmark/benchmark.h>

namespace {

using rulewright::Cards;
using testsupport::cards;

void BM_CardValue(benchmark::State& state) {
  const Cards deck = rulewright::create_deck();
  const rulewright::TrumpSuit trump_suit("♥");
  const rulewright::TrumpRank trump_rank("7");
  for (auto _ : state) {
    int sum = 0;
    for (auto c : deck) sum += rulewright::card_value(c, trump_suit, trump_rank);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(deck.size()));
}
BENCHMARK(BM_CardValue);

void BM_CardValueFromTexts(benchmark::State& state) {
  const auto card = testsupport::card("QS");
  for (auto _ : state) benchmark::DoNotOptimize(rulewright::card_value(card, "♥", "7"));
}
BENCHMARK(BM_CardValueFromTexts);

void BM_DetectPattern(benchmark::State& state) {
  const std::vector<Cards> plays = {cards("AS"), cards("AS AS"), cards("AS AS KS KS QS QS"),
                                    cards("AS AS KS KS QS QS 9S 9S 8S 8S 5S 3S")};
  const auto& play = plays[static_cast<std::size_t>(state.range(0))];
  bench::require_two_packs(state, {&play});
  for (auto _ : state) benchmark::DoNotOptimize(rulewright::detect_pattern(play, "♥", "7"));
}
BENCHMARK(BM_DetectPattern)->DenseRange(0, 3);

void BM_FindMatchingPatternPair(benchmark::State& state) {
  // A pair led against twelve spades (66 combinations for plain enumeration).
  const Cards hand = cards("AS AS KS QS QS JS 10S 9S 9S 8S 4S 3S KC 5D");
  const Cards lead = cards("6S 6S");
  bench::require_two_packs(state, {&hand, &lead});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::find_matching_pattern(hand, lead, "♥", "7"));
  }
}
BENCHMARK(BM_FindMatchingPatternPair);

void BM_FindMatchingPatternSingle(benchmark::State& state) {
  // The most common follow: a single led, the hand holding some of its suit.
  const Cards hand = cards("RJ 7S AH KH 9H AS KS QS 10S 8S 5S 3S KC JC 9C 4C 2C AD QD 6D 5D");
  const Cards lead = cards("JS");
  bench::require_two_packs(state, {&hand, &lead});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::find_matching_pattern(hand, lead, "♥", "7"));
  }
}
BENCHMARK(BM_FindMatchingPatternSingle);

void BM_GetWinner(benchmark::State& state) {
  // A full trick of singles and one of pairs, the trick winner asked after every follow.
  const std::vector<rulewright::Trick> tricks = {
      {{0, cards("JS")}, {1, cards("AS")}, {2, cards("3H")}, {3, cards("KS")}},
      {{0, cards("9C 9C")}, {1, cards("QC QC")}, {2, cards("4H 4H")}, {3, cards("2C 5C")}}};
  const auto& trick = tricks[static_cast<std::size_t>(state.range(0))];
  bench::require_two_packs(
      state, {&trick[0].second, &trick[1].second, &trick[2].second, &trick[3].second});
  for (auto _ : state) benchmark::DoNotOptimize(rulewright::get_winner(trick, "♥", "7"));
}
BENCHMARK(BM_GetWinner)->DenseRange(0, 1);

void BM_SortCards(benchmark::State& state) {
  // A dealt hand of 25 cards into display order.
  const Cards hand = cards(
      "5D KS 3S RJ 9C AH 10S 2C QD 7S JC 8S 4C AS 6D KH QS 5S AD 9H KC 5D "
      "7H 3C JH");
  bench::require_two_packs(state, {&hand});
  for (auto _ : state) benchmark::DoNotOptimize(rulewright::sort_cards(hand, "♥", "7"));
}
BENCHMARK(BM_SortCards);

void BM_FindMatchingPatternTractor(benchmark::State& state) {
  // A three-pair tractor led against fifteen trumps (5,005 combinations for enumeration).
  const Cards hand = cards("RJ BJ BJ 7H 7S 7S 7C AH AH KH QH QH JH 9H 9H AS KC");
  const Cards lead = cards("5H 5H 4H 4H 3H 3H");
  bench::require_two_packs(state, {&hand, &lead});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::find_matching_pattern(hand, lead, "♥", "7"));
  }
}
BENCHMARK(BM_FindMatchingPatternTractor);

// A twelve-card throw of trumps (a tractor, two pairs and four singles) against a hand of twenty
// trumps that can answer it.
const Cards THROW = cards("AH AH KH KH QH 9H 9H 6H 6H 4H 3H 2H");
const Cards BIG_HAND =
    cards("RJ BJ BJ 7H 7S 7S 7C 7D QH JH JH 10H 10H 8H 8H 5H 5H 4H 3H 2H AC KC 2D QS 5D");

void BM_IsValidFollowThrowMatching(benchmark::State& state) {
  const Cards selection = cards("JH JH 10H 10H 8H 8H 5H 5H QH 4H 3H 2H");
  bench::require_two_packs(state, {&BIG_HAND, &THROW});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::is_valid_follow(BIG_HAND, THROW, selection, "♥", "7"));
  }
}
BENCHMARK(BM_IsValidFollowThrowMatching);

void BM_IsValidFollowThrowRefused(benchmark::State& state) {
  // Not a match, so the check must also learn whether any match exists.
  const Cards selection = cards("BJ 7H 7S 7C 7D QH JH 10H 8H 5H 4H 3H");
  bench::require_two_packs(state, {&BIG_HAND, &THROW});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::is_valid_follow(BIG_HAND, THROW, selection, "♥", "7"));
  }
}
BENCHMARK(BM_IsValidFollowThrowRefused);

void BM_IsValidFollowThrowNoMatchExists(benchmark::State& state) {
  // No selection answers the throw's three-pair tractor, so every choice of pairs is judged
  // before the selection can be accepted.
  const Cards lead = cards("AH AH KH KH QH QH 9H 9H 8H 6H 4H 3H");
  const Cards hand =
      cards("RJ RJ BJ 7H 7H 7S 7S 7C 7D JH JH 10H 10H 8H 6H 5H 5H 4H 3H 2H 2H AC KC QC 2D");
  const Cards selection = cards("RJ RJ 7H 7H 7S 7S JH JH 10H 10H 5H 5H");
  bench::require_two_packs(state, {&hand, &lead});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::is_valid_follow(hand, lead, selection, "♥", "7"));
  }
}
BENCHMARK(BM_IsValidFollowThrowNoMatchExists);

void BM_IsValidFollowThrowWorstLegal(benchmark::State& state) {
  // The most work a legal state asks of the check: a trump throw of a three-pair tractor, a
  // pair and two singles leaves twelve trump pairs for the hand, in runs of two at most, so all
  // 1,287 choices of four and of five of them are judged and none answers the tractor.
  const Cards lead = cards("7H KH 10H 10H 6H 6H 5H 5H 4H 4H");
  const Cards hand =
      cards("RJ RJ BJ BJ 7S 7S 7C 7C 7D 7D AH AH QH QH JH JH 9H 9H 8H 8H 3H 3H 2H 2H KD");
  const Cards selection = cards("RJ BJ 7C 7D 7S 7D JH 3H 2H 2H");
  bench::require_two_packs(state, {&hand, &lead});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rulewright::is_valid_follow(hand, lead, selection, "♥", "7"));
  }
}
BENCHMARK(BM_IsValidFollowThrowWorstLegal);

void BM_IsValidFlushLead(benchmark::State& state) {
  // A throw of twelve spades that the other three hands, holding the rest of the spades and
  // trumps, are checked against.
  const std::vector<Cards> hands = {
      cards("AS AS KS KS QS 9S 9S 8S 8S 6S 6S 3S 2C 3C 4C 5C 6C 8C 9C 10C JC QC KC AC 2D"),
      cards("RJ 7H AH KH JS JS 10S 10S 5S 5S 4S 4S 2S 2S AD KD QD JD 10D 9D 8D 6D 5D 4D 3D"),
      cards("BJ 7S 7C 2H 3H 4H 5H 6H 8H 9H 10H JH QH 2C 3C 4C 5C 6C 8C 9C 10C JC QC KC AC"),
      cards("RJ BJ 7D 7D QH 10H 8H 6H 4H 2H 3D 4D 5D 6D 8D 9D 10D JD QD KD AD 2D QS 3S KH")};
  bench::require_two_packs(state, {&hands[0], &hands[1], &hands[2], &hands[3]});
  const Cards throw_cards(hands[0].begin(), hands[0].begin() + 12);
  const auto pattern = rulewright::detect_pattern(throw_cards, "♥", "7");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        rulewright::is_valid_flush_lead(pattern, throw_cards, 0, hands, "♥", "7"));
  }
}
BENCHMARK(BM_IsValidFlushLead);

}  // namespace
