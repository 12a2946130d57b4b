// The play check's time on the costliest legal follows, without a window: each run times the
// check many times and keeps the median call; the runs are given as min / median / max.
//   bench_play_check [runs]   (default 9)
#include <bench/run_figures.h>
#include <tarnwick/table/play_check.h>
#include <testsupport/cards/card_notation.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CALLS = 3000;

struct Position {
  const char* what;
  const char* lead;
  const char* hand;
  const char* selection;
};

// Trump hearts, the user following a throw of trumps; each selection is accepted.
const Position POSITIONS[] = {
    // A three-pair tractor, a pair and two singles, against a hand of twelve trump pairs in runs
    // of two at most, answered with four pairs and two singles.
    {"worst legal throw", "7H KH 10H 10H 6H 6H 5H 5H 4H 4H",
     "RJ RJ BJ BJ 7S 7S 7C 7C 7D 7D AH AH QH QH JH JH 9H 9H 8H 8H 3H 3H 2H 2H KD",
     "RJ RJ 7S 7S 7C 7C JH JH 2H 3H"},
    // Six pairs in tractors of two against eighteen trump pairs whose runs could hold them but
    // whose pair choices never do: the search walks every choice.
    {"throw of two-pair tractors", "7D 7D AH AH JH JH 10H 10H 8H 8H 6H 6H",
     "RJ RJ BJ BJ 7H 7H 7S 7S 7C 7C QH QH 9H 9H 5H 5H 4H 4H 3H 3H 2H 2H",
     "BJ BJ 7H 7H 7C 7C QH QH 9H 9H 5H 5H"},
};

double median_us(const Position& p, bool& refused) {
  using testsupport::cards;
  const rulewright::Cards lead = cards(p.lead);
  const rulewright::Cards hand = cards(p.hand);
  const rulewright::Cards selection = cards(p.selection);
  const rulewright::Trick trick{{1, lead}};
  const std::vector<rulewright::Cards> hands{hand, {}, {}, {}};
  std::vector<double> us;
  us.reserve(CALLS);
  for (int i = 0; i < CALLS; ++i) {
    const auto t0 = Clock::now();
    const auto verdict = tarnwick::table::check_play(selection, trick, hand, hands, 0, "♥", "7");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    refused = refused || !verdict.accepted;
  }
  std::nth_element(us.begin(), us.begin() + CALLS / 2, us.end());
  return us[CALLS / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Google Benchmark's options, which 'make bench' passes every benchmark, leave the default.
  const int asked = argc > 1 ? std::atoi(argv[1]) : 0;
  const int runs = asked > 0 ? asked : 9;
  std::printf("play check of a throw follow (median of %d calls a run), %d runs:\n", CALLS, runs);
  bool any_refused = false;
  for (const Position& p : POSITIONS) {
    std::vector<double> medians;
    bool refused = false;
    for (int r = 0; r < runs; ++r) medians.push_back(median_us(p, refused));
    if (refused) std::printf("  %s: refused\n", p.what);
    bench::print_runs(p.what, medians, 28, "us");
    any_refused = any_refused || refused;
  }
  return any_refused ? 1 : 0;
}
