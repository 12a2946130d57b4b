// Pairs and tractors in a set of cards, and the pattern name of a play: the vocabulary of
// leads, follows, the trick winner and the computer player.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <span>
#include <string_view>
#include <vector>

namespace rulewright {

// Pattern names returned by detect_pattern; a throw's name begins with "flush".
inline constexpr std::string_view PATTERN_INVALID = "invalid";
inline constexpr std::string_view PATTERN_SINGLE = "single";
inline constexpr std::string_view PATTERN_JUNK = "junk";
inline constexpr std::string_view PATTERN_PAIRS = "pairs";
inline constexpr std::string_view PATTERN_TRACTOR = "tractor";
inline constexpr std::string_view PATTERN_FLUSH_SINGLES_ONLY = "flush_singles_only";
inline constexpr std::string_view PATTERN_FLUSH_SINGLES_PAIRS = "flush_singles_pairs";
inline constexpr std::string_view PATTERN_FLUSH_SINGLES_TRACTORS = "flush_singles_tractors";
inline constexpr std::string_view PATTERN_FLUSH_SINGLES_PAIRS_TRACTORS =
    "flush_singles_pairs_tractors";
inline constexpr std::string_view PATTERN_FLUSH_PAIRS_ONLY = "flush_pairs_only";
inline constexpr std::string_view PATTERN_FLUSH_TRACTORS_ONLY = "flush_tractors_only";
inline constexpr std::string_view PATTERN_FLUSH_PAIRS_TRACTORS = "flush_pairs_tractors";

// True for the throw names.
inline bool is_flush_pattern(std::string_view pattern) { return pattern.starts_with("flush"); }

// One card per tractor pair, strongest first (two or three entries).
using Tractor = Cards;

struct PairsTractors {
  Cards pairs;                    // one card per pair, hand sort order, tractor pairs included
  std::vector<Tractor> tractors;  // in the order of their strongest entries in `pairs`
};

// One entry per card held at least twice, in sort-key order (ties by first occurrence).
Cards get_pairs(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);
// The same pairs, each written twice in a row.
Cards get_pairs_duplicated(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);
// The pair list and the tractors chained down it from the strongest pair.
PairsTractors get_pairs_tractors(std::span<const Card> cards, TrumpSuit trump_suit,
                                 TrumpRank trump_rank);

// One of the twelve pattern names ("invalid", "single", "junk", "pairs", "tractor", "flush_...").
std::string_view detect_pattern(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
