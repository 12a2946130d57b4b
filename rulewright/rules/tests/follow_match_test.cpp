/*
 * Checks which cards a follower must or may play, by hand-written tables and against slow
 * reference code. naive_search tries each combination of a pool, and its list must equal the start
 * of what find_matching_pattern returns. verdict_from_list then judges a selection from that
 * returned list, and is_valid_follow and judge_follow must agree with it. random_case feeds both
 * comparisons from seeded generators, and counters at the end make sure that enough cases of each
 * kind were met.
 */
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/random.h>
#include <rulewright/rules/tractor_match.h>

#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <tarnlog/text_form.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

std::string text_of(const FollowMatch& m) { return tarnlog::repr(m); }

struct FollowCase {
  const char* lead;
  const char* hand;  // in sort-key order under ♥ / 7
  // The kind of match, then True or False, or for shorter the number of led-suit cards, then the
  // candidate cards in order.
  const char* expected;
};

TEST(FindMatchingPattern, WhatTheFollowerMustOrMayPlay) {
  // When a match exists, the candidate is a row of blocks as long as the lead. Against AS AS KS KS
  // the hand QS QS JS JS 10S 10S gives two blocks of four, so the jacks are listed twice. When the
  // led suit is long enough but nothing matches, the candidate is just the cards of that suit.
  const std::vector<FollowCase> table = {
      {"AS", "KS 3S 2C", "enough True KS 3S"},
      {"AS AS", "KS KS 3S", "enough True KS KS"},
      {"AS AS", "KS QS 3S 2C", "enough False KS QS 3S"},
      {"AS AS KS KS", "QS QS JS JS 10S 10S", "enough True QS QS JS JS JS JS 10S 10S"},
      // short of the led suit: the filler pool keeps the club pair while only 6 others remain
      {"AS AS", "3S KC KC QC JC 9D 2D", "shorter 1 KC KC QC JC 9D 2D 3S"},
      {"AS AS", "3S KC KC QC JC 9D 8D 2D", "shorter 1 QC JC 9D 8D 2D 3S"},
      {"AS AS", "2H 3S QC", "shorter 1 QC 3S"},
      // void in spades: trump combinations that match, then every other card
      {"AS AS", "7C 7C 2H 3C KD", "None True 7C 7C 3C KD"},
      {"AS AS", "3H 2H 3C KD", "None False 3H 2H 3C KD"},
      {"AS AS", "3H 3C KD", "None False 3H 3C KD"},
      // a trump lead and no trump: the pool protects the tractor until enough others remain
      {"RJ", "AS AS KS KS 3D", "None False AS AS KS KS 3D"},
      {"RJ", "AS AS KS KS 4D 3D", "None False 4D 3D"},
      {"BJ RJ", "2H AS AS KC", "shorter 1 AS AS KC 2H"},
      {"BJ BJ", "RJ RJ 7S 7S 7C 2H", "enough True RJ RJ 7S 7S"},
      {"BJ BJ", "RJ 7S 7C 2H", "enough False RJ 7S 7C 2H"},
      // the two copies of a card make separate blocks
      {"9S", "AS AS", "enough True AS AS"},
      {"AS KS", "QS QS", "enough True QS QS"},
  };
  for (const auto& c : table) {
    const FollowMatch m = find_matching_pattern(cards(c.hand), cards(c.lead), "♥", "7");
    std::string got = m.matched_suit == MatchedSuit::enough    ? "enough"
                      : m.matched_suit == MatchedSuit::shorter ? "shorter"
                                                               : "None";
    // matched_pattern has two readings: with shorter it is a count of led-suit cards, otherwise a
    // yes or no.
    got += m.matched_suit == MatchedSuit::shorter ? " " + std::to_string(m.matched_pattern)
                                                  : (m.matched_pattern ? " True" : " False");
    got += " " + notation(m.candidate);
    EXPECT_EQ(got, c.expected) << c.lead << " / " << c.hand;
  }
}

TEST(FindMatchingPattern, LogsTheLeadAndRefusesAnEmptyLead) {
  testsupport::LogCapture log;
  // The capture is read before the next search, so it must hold exactly one line.
  const FollowMatch m = find_matching_pattern(cards("KS 3S"), cards("AS"), "♥", "7");
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "DEBUG Lead cards: [('A', '♠')], Pattern: single, lead suit: ♠"});
  EXPECT_EQ(text_of(m), "('enough', True, [('K', '♠'), ('3', '♠')])");
  EXPECT_EQ(text_of(find_matching_pattern(cards("3S"), cards("AS AS"), "♥", "7")),
            "('shorter', 1, [('3', '♠')])");
  // An empty lead has no suit to follow, so both entry points throw instead of answering.
  EXPECT_THROW(find_matching_pattern(cards("KS"), {}, "♥", "7"), RulesError);
  EXPECT_THROW(is_valid_follow(cards("KS"), {}, cards("KS"), "♥", "7"), RulesError);
}

// ---- The reference: every combination judged one by one, as the rules describe the search.

template <class Visit>
void each_combination(std::size_t n, std::size_t k, Visit visit) {
  // Without this the subtraction n - k below would wrap around.
  if (k > n) return;
  std::vector<std::size_t> pos(k);
  for (std::size_t i = 0; i < k; ++i) pos[i] = i;
  // Visits ascending positions in dictionary order; for n = 4 and k = 2 these are 01, 02, 03, 12,
  // 13, 23.
  for (;;) {
    visit(pos);
    // Looks from the right for a position that can still move. After 03 the last one is at its
    // limit, 4 - 2 + 1 = 3, so the first moves to 1 and the loop below resets the last to 2.
    std::size_t i = k;
    while (i > 0 && pos[i - 1] == n - k + (i - 1)) --i;
    // Each position is at its limit, so that was the last combination; with k = 0 this ends after
    // the single empty visit.
    if (i == 0) return;
    ++pos[i - 1];
    for (std::size_t j = i; j < k; ++j) pos[j] = pos[j - 1] + 1;
  }
}

// Joins the matching combinations in the order they are visited. Two copies of a card are
// different positions, so equal blocks repeat, as the fast search must also do.
Cards naive_search(const Cards& pool, const Cards& lead, TrumpSuit ts, TrumpRank tr) {
  const std::string_view pattern = detect_pattern(lead, ts, tr);
  Cards out;
  Cards combo(lead.size());
  each_combination(pool.size(), lead.size(), [&](const std::vector<std::size_t>& pos) {
    // Overwrites one buffer for each visit, so a match has to be copied out before the next.
    for (std::size_t i = 0; i < pos.size(); ++i) combo[i] = pool[pos[i]];
    if (is_exact_pattern_match(pattern, lead, combo, ts, tr)) {
      out.insert(out.end(), combo.begin(), combo.end());
    }
  });
  return out;
}

std::size_t binomial(std::size_t n, std::size_t k) {
  if (k > n) return 0;
  std::size_t r = 1;
  // The division leaves no remainder, because after step i the value is itself a binomial. For 5
  // over 2 it runs 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
  for (std::size_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// The verdict on a selection read off the follow match, as a caller holding the list judges it.
bool verdict_from_list(const FollowMatch& m, const Cards& hand, const Cards& lead,
                       const Cards& selection) {
  if (selection.size() != lead.size()) return false;
  // Counts copies, so playing QS QS from a hand with one QS fails. A card the hand lacks starts at
  // 0 and drops to -1.
  std::map<Card, int> left;
  for (Card c : hand) ++left[c];
  for (Card c : selection) {
    if (--left[c] < 0) return false;
  }
  // Sorted once, so that the order in which the cards were selected does not matter against a
  // block.
  Cards want = selection;
  std::sort(want.begin(), want.end());
  auto within = [&](const Cards& allowed) {
    std::map<Card, int> n;
    for (Card c : allowed) ++n[c];
    for (Card c : selection) {
      if (--n[c] < 0) return false;
    }
    return true;
  };
  switch (m.matched_suit) {
    // Void in the led suit: any cards of the hand will do, even if a trump combination would
    // match.
    case MatchedSuit::none:
      return true;
    case MatchedSuit::shorter: {
      // The led-suit cards stand at the end of the candidate, behind the fillers. In the list AS
      // AS KC 2H with a count of 1, only 2H is compulsory.
      const Cards must(m.candidate.end() - m.matched_pattern, m.candidate.end());
      std::map<Card, int> n;
      for (Card c : selection) ++n[c];
      for (Card c : must) {
        if (--n[c] < 0) return false;
      }
      return true;
    }
    case MatchedSuit::enough:
      // Nothing matches the lead, so the list holds the led-suit cards and any choice among them
      // is accepted.
      if (!m.matched_pattern) return within(m.candidate);
      // Steps one lead length at a time; a selection mixing cards of two blocks is not a match.
      for (std::size_t b = 0; b < m.candidate.size(); b += lead.size()) {
        Cards block(m.candidate.begin() + static_cast<std::ptrdiff_t>(b),
                    m.candidate.begin() + static_cast<std::ptrdiff_t>(b + lead.size()));
        std::sort(block.begin(), block.end());
        if (block == want) return true;
      }
      return false;
  }
  return false;
}

struct RandomCase {
  TrumpSuit trump_suit;
  Cards lead;
  Cards hand;
};

// Covers the four suits, a joker declaration and no trump suit, since each changes which cards
// count as one suit.
const std::vector<TrumpSuit> TRUMPS = {"♠", "♥", "♣", "♦", "BJ", NO_TRUMP_SUIT};

// A lead of one effective suit with many pairs, and a hand rich in that suit.
RandomCase random_case(std::mt19937_64& rng) {
  RandomCase c;
  c.trump_suit = TRUMPS[draw_below(rng, TRUMPS.size())];
  Cards deck = create_deck();
  shuffle_in_place(deck, rng);
  // The top card of the shuffled deck picks the suit to lead, so larger effective suits come up
  // more often.
  const std::uint8_t suit = effective_suit_code(deck.front(), c.trump_suit, LEAD_RANK);
  Cards of_suit;
  Cards others;
  for (Card x : deck) {
    (effective_suit_code(x, c.trump_suit, LEAD_RANK) == suit ? of_suit : others).push_back(x);
  }
  // One lead in three is built from runs of pairs, because random picks would rarely give
  // tractors.
  if (draw_below(rng, 3) == 0) {
    // Lead: runs of pairs down the suit (tractors), sometimes with a gap, a pair or a single.
    const Cards ranked = get_cards_of_suit(of_suit, get_card_suit(deck.front(), c.trump_suit, "7"),
                                           c.trump_suit, LEAD_RANK);
    // One copy of each card, strongest first, so that neighbours here are neighbours in strength
    // and their pairs can form a tractor.
    Cards distinct;
    for (Card x : ranked) {
      if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) distinct.push_back(x);
    }
    std::size_t at = draw_below(rng, distinct.size());
    // Up to two runs of one to three pairs. With A K Q J from the top, a run of two takes the aces
    // and kings; a gap of one then skips the queens and the next run starts at the jacks.
    for (int run = 0; run < 2 && at < distinct.size(); ++run) {
      const std::size_t len = 1 + draw_below(rng, 3);
      for (std::size_t i = 0; i < len && at < distinct.size(); ++i, ++at) {
        c.lead.push_back(distinct[at]);
        c.lead.push_back(distinct[at]);
      }
      at += draw_below(rng, 3);
    }
    if (at < distinct.size() && draw_below(rng, 2) == 0) c.lead.push_back(distinct[at]);
  } else {
    // Lead: distinct cards of the suit, each taken twice more often than not.
    const std::size_t want = 1 + draw_below(rng, draw_below(rng, 4) == 0 ? 10 : 6);
    std::map<Card, int> used;
    for (Card x : of_suit) {
      if (c.lead.size() >= want) break;
      // The deck holds both copies, so a card met a second time is passed over; its twin was added
      // at the first meeting or not at all.
      if (used[x]++) continue;
      c.lead.push_back(x);
      // The length is tested again here, so that a twin cannot push the lead past the wanted size.
      if (c.lead.size() < want && draw_below(rng, 3) != 0) c.lead.push_back(x);
    }
  }
  // A card led twice has no copy left for the follower, so it leaves the pile.
  std::erase_if(of_suit, [&](Card x) {
    auto it = std::find(c.lead.begin(), c.lead.end(), x);
    return it != c.lead.end() && std::count(c.lead.begin(), c.lead.end(), x) == 2;
  });
  // Hand: a pile of the suit (pairs likely: the suit's cards come sorted) plus some others.
  shuffle_in_place(of_suit, rng);
  std::sort(of_suit.begin(), of_suit.end());
  // The extra 1 keeps the draw valid for an empty pile and lets the start fall at the very end,
  // which gives a hand void in the suit.
  const std::size_t start = draw_below(rng, of_suit.size() + 1);
  // The start is at most the pile size, so the subtraction cannot wrap; the follower gets no more
  // than 14 cards of the suit.
  const std::size_t take = std::min<std::size_t>(draw_below(rng, 15), of_suit.size() - start);
  c.hand.assign(of_suit.begin() + static_cast<std::ptrdiff_t>(start),
                of_suit.begin() + static_cast<std::ptrdiff_t>(start + take));
  if (draw_below(rng, 2) == 0) {
    // Mostly singles: a hand that often cannot answer the lead's pairs.
    Cards once;
    for (Card x : c.hand) {
      // The first copy always stays and a further one only one time in four, which breaks up most
      // pairs.
      if (std::find(once.begin(), once.end(), x) == once.end() || draw_below(rng, 4) == 0) {
        once.push_back(x);
      }
    }
    c.hand = once;
  }
  // Up to seven cards from outside the led suit, trumps among them when the lead is a plain suit.
  const std::size_t extra = draw_below(rng, 8);
  c.hand.insert(c.hand.end(), others.begin(),
                others.begin() + static_cast<std::ptrdiff_t>(std::min(extra, others.size())));
  // One hand in five keeps its unsorted order, so the results are also compared where equal cards
  // need not lie together.
  c.hand = draw_below(rng, 5) == 0 ? c.hand : sort_cards(c.hand, c.trump_suit, LEAD_RANK);
  return c;
}

// The pool the rules search for this hand, or none.
const Cards* searched_pool(const Cards& same, const Cards& trumps, bool trump_lead, std::size_t k) {
  // Only a hand void in a plain led suit turns to its trumps. With one spade against a lead of two
  // there is no pool, since the short suit must be played out and nothing can match.
  if (!trump_lead && same.empty()) return trumps.size() >= k ? &trumps : nullptr;
  return same.size() >= k ? &same : nullptr;
}

TEST(FindMatchingPattern, TheFastSearchListsWhatEnumerationFinds) {
  // The seed is fixed, so a failing round comes back on the next run.
  std::mt19937_64 rng(20240611);
  int compared = 0;
  int matched = 0;
  std::map<std::string, int> by_pattern;
  for (int round = 0; round < 6000; ++round) {
    const RandomCase c = random_case(rng);
    const std::size_t k = c.lead.size();
    const Cards same =
        get_cards_of_suit(c.hand, get_card_suit(c.lead[0], c.trump_suit, "7"), c.trump_suit, "7");
    // Kept in hand order, because the enumeration lists its blocks in pool order and the two lists
    // are compared card by card.
    Cards same_in_hand_order;
    Cards trumps;
    const std::uint8_t lead_suit = effective_suit_code(c.lead[0], c.trump_suit, "7");
    for (Card x : c.hand) {
      if (effective_suit_code(x, c.trump_suit, "7") == lead_suit) same_in_hand_order.push_back(x);
      if (is_trump(x, c.trump_suit, "7")) trumps.push_back(x);
    }
    const Cards* pool = searched_pool(same_in_hand_order, trumps, lead_suit == EFFECTIVE_TRUMP, k);
    // Bounds the cost of the enumeration: 6 cards out of 18 give 18564 combinations and are tried,
    // 6 out of 20 give 38760 and are passed over.
    if (pool == nullptr || binomial(pool->size(), k) > 20000) continue;
    const Cards expected = naive_search(*pool, c.lead, c.trump_suit, "7");
    const FollowMatch m = find_matching_pattern(c.hand, c.lead, c.trump_suit, "7");
    const std::string where = notation(c.lead) + " / " + notation(c.hand);
    ASSERT_EQ(m.matched(), !expected.empty()) << where;
    // The short form must also say yes when a void hand matches with trumps, just as matched()
    // does.
    ASSERT_EQ(has_exact_follow(c.hand, c.lead, c.trump_suit, "7"), !expected.empty()) << where;
    if (!expected.empty()) {
      // Only the start is compared, because for a void hand the remaining cards of the hand follow
      // the matches, as in 7C 7C 3C KD.
      const Cards got(m.candidate.begin(),
                      m.candidate.begin() + static_cast<std::ptrdiff_t>(expected.size()));
      ASSERT_EQ(notation(got), notation(expected)) << where;
      ++matched;
    }
    ++compared;
    ++by_pattern[std::string(detect_pattern(c.lead, c.trump_suit, "7"))];
  }
  // Every kind of lead is met, throws with tractors included.
  for (const char* p : {"single", "pairs", "tractor", "flush_singles_only", "flush_singles_pairs",
                        "flush_pairs_only", "flush_pairs_tractors", "flush_singles_tractors",
                        "flush_singles_pairs_tractors", "flush_tractors_only"}) {
    EXPECT_GT(by_pattern[p], 20) << p << " " << by_pattern[p];
  }
  // The generator must reach both outcomes often enough to mean something.
  EXPECT_GT(compared, 2500) << matched;
  EXPECT_GT(matched, 500);
  // Rounds without a match matter as much, since a search that finds too much would only show
  // there.
  EXPECT_GT(compared - matched, 300);
}

TEST(IsValidFollow, GivesTheVerdictOfTheList) {
  std::mt19937_64 rng(77);
  int accepted = 0;
  int refused = 0;
  for (int round = 0; round < 2500; ++round) {
    const RandomCase c = random_case(rng);
    const std::size_t k = c.lead.size();
    // The picks below take k cards out of the hand, so a shorter hand cannot be used.
    if (c.hand.size() < k) continue;
    const FollowMatch m = find_matching_pattern(c.hand, c.lead, c.trump_suit, "7");
    // Very long lists are passed over, because the reference may walk them block by block for each
    // selection.
    if (m.candidate.size() > 200000) continue;
    std::vector<Cards> selections;
    // Random picks from the hand, from the candidate list, and a matching block.
    for (int s = 0; s < 4; ++s) {
      // Random picks are legal or not by chance; the later ones are built from the list so that
      // accepted plays turn up for each kind of hand.
      Cards pick = c.hand;
      shuffle_in_place(pick, rng);
      pick.resize(k);
      selections.push_back(pick);
    }
    if (m.matched_suit == MatchedSuit::enough && m.matched_pattern) {
      const std::size_t blocks = m.candidate.size() / k;
      // Rounded to the start of a block. A match means at least one block, so the draw is never
      // asked for a number below 0 cases.
      const std::size_t b = draw_below(rng, blocks) * k;
      selections.emplace_back(m.candidate.begin() + static_cast<std::ptrdiff_t>(b),
                              m.candidate.begin() + static_cast<std::ptrdiff_t>(b + k));
    }
    if (m.matched_suit == MatchedSuit::enough && !m.matched_pattern) {
      // The list has at least k cards of the led suit here, so cutting the shuffled copy to k
      // gives a legal play.
      Cards pick = m.candidate;
      shuffle_in_place(pick, rng);
      pick.resize(k);
      selections.push_back(pick);
    }
    if (m.matched_suit == MatchedSuit::shorter) {
      // Starts from the compulsory led-suit cards and fills up from the hand. A card equal to one
      // already picked is skipped, so the pick can end below k, and both sides must then refuse it
      // for its size.
      Cards pick(m.candidate.end() - m.matched_pattern, m.candidate.end());
      for (Card x : c.hand) {
        if (pick.size() >= k) break;
        if (std::find(pick.begin(), pick.end(), x) == pick.end()) pick.push_back(x);
      }
      selections.push_back(pick);
    }
    // One card too few, so this selection is refused whatever the hand holds.
    selections.push_back(
        Cards(c.hand.begin(), c.hand.begin() + static_cast<std::ptrdiff_t>(k - 1)));
    for (const Cards& sel : selections) {
      const bool expected = verdict_from_list(m, c.hand, c.lead, sel);
      ASSERT_EQ(is_valid_follow(c.hand, c.lead, sel, c.trump_suit, "7"), expected)
          << notation(c.lead) << " / " << notation(c.hand) << " / " << notation(sel);
      // The same verdict with the exact-follow fact of the same search.
      const FollowJudgement judged = judge_follow(c.hand, c.lead, sel, c.trump_suit, "7");
      ASSERT_EQ(judged.valid, expected)
          << notation(c.lead) << " / " << notation(c.hand) << " / " << notation(sel);
      // This depends on the hand and the lead, not on the selection, and unlike has_exact_follow
      // it leaves out the trump matches of a void hand.
      ASSERT_EQ(judged.exact_follow_held,
                m.matched_suit == MatchedSuit::enough && m.matched_pattern != 0)
          << notation(c.lead) << " / " << notation(c.hand) << " / " << notation(sel);
      (expected ? accepted : refused)++;
    }
  }
  // Both outcomes must be common, so that neither verdict goes nearly untested.
  EXPECT_GT(accepted, 2000);
  EXPECT_GT(refused, 2000);
}

TEST(IsValidFollow, JudgesOneSelection) {
  struct Case {
    const char* lead;
    const char* hand;
    const char* selection;
    bool valid;
  };
  // With 7C 7C in a hand void in spades, 3C KD is still valid: trumping is a choice. Holding KS
  // KS, on the other hand, rules out KS 3S.
  const std::vector<Case> table = {
      {"AS AS", "KS KS 3S", "KS KS", true},
      {"AS AS", "KS KS 3S", "KS 3S", false},     // the pair must be played
      {"AS AS", "KS QS 3S", "QS 3S", true},      // no pair: any two spades
      {"AS AS", "KS QS 3S 2C", "QS 2C", false},  // but spades only
      {"AS AS", "3S KC KC", "KC 3S", true},      // short: the spade and anything
      {"AS AS", "3S KC KC", "KC KC", false},
      {"AS AS", "7C 7C 2H 3C KD", "3C KD", true},  // void: anything
      {"AS AS", "KS KS 3S", "KS KS KS", false},    // size
      {"AS AS", "KS QS 3S", "QS QS", false},       // not in the hand card for card
      {"AS AS KS KS 9S 9S", "QS QS JS JS 5S 5S 4S", "JS QS 5S QS 5S JS", true},  // any order
  };
  for (const auto& c : table) {
    EXPECT_EQ(is_valid_follow(cards(c.hand), cards(c.lead), cards(c.selection), "♥", "7"), c.valid)
        << c.lead << " / " << c.hand << " / " << c.selection;
  }
}

TEST(FindMatchingPattern, ThreeCopiesOfACardStillMatchTheEnumeration) {
  // No two-pack hand holds three copies, but a caller may pass one; the answer stays exact.
  const std::vector<std::pair<const char*, const char*>> table = {
      {"QS QS", "AS AS AS KS"},
      {"QS QS JS JS", "AS AS AS KS KS 9S"},
      {"QS QS JS 3S", "AS AS AS KS KS 9S"},
      {"QS QS JS JS 3S 3S", "AS AS AS KS KS QS QS 2S 2S 2S"},
  };
  for (auto [lead, hand] : table) {
    // Three aces against a lead of two queens give three equal blocks, from positions 01, 02 and
    // 12, so the list has six aces.
    const Cards expected = naive_search(cards(hand), cards(lead), "♥", "7");
    const FollowMatch m = find_matching_pattern(cards(hand), cards(lead), "♥", "7");
    // These hands are all spades, so no other cards follow the matches and the full list can be
    // compared.
    EXPECT_EQ(notation(m.matched() ? m.candidate : Cards{}), notation(expected)) << lead;
  }
}

}  // namespace
}  // namespace rulewright
