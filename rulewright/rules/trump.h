// The trump arguments of every judgement: `trump_suit` and `trump_rank`. Both convert implicitly
// from their texts, so calls read card_value(card, "♥", "7"), and a caller that keeps them
// avoids reading the texts on every call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rulewright {

// One of the four suits, "BJ"/"RJ" for a joker-declared game, or no value before a call.
class TrumpSuit {
 public:
  static constexpr std::uint8_t NONE = 6;

  // No trump suit yet.
  constexpr TrumpSuit() = default;
  constexpr TrumpSuit(std::nullopt_t) {}  // NOLINT: reads like the rules' "no value"
  // A suit of SUITS, "BJ" or "RJ"; the empty text and "TRUMP" (which no card has as its suit)
  // mean no trump suit. Throws RulesError for any other text.
  TrumpSuit(std::string_view text);                                          // NOLINT
  TrumpSuit(const char* text) : TrumpSuit(std::string_view(text)) {}         // NOLINT
  TrumpSuit(const std::string& text) : TrumpSuit(std::string_view(text)) {}  // NOLINT
  TrumpSuit(const std::optional<std::string>& text);                         // NOLINT
  TrumpSuit(const std::optional<std::string_view>& text);                    // NOLINT

  // 0..3 for a suit (SUITS order), 4 "BJ", 5 "RJ", NONE.
  constexpr std::uint8_t code() const { return code_; }
  constexpr bool is_none() const { return code_ == NONE; }
  constexpr bool is_joker_declared() const { return code_ == 4 || code_ == 5; }
  // The text, or no value.
  std::optional<std::string_view> text() const;

  friend constexpr bool operator==(TrumpSuit, TrumpSuit) = default;

 private:
  std::uint8_t code_ = NONE;
};

inline constexpr TrumpSuit NO_TRUMP_SUIT{};

// A rank of RANKS. Any other text (or no value) is kept as "unknown": the operations fail with
// RulesError only when they must look it up, as a plain card's strength does.
class TrumpRank {
 public:
  static constexpr std::uint8_t UNKNOWN = 255;

  constexpr TrumpRank() = default;
  constexpr TrumpRank(std::nullopt_t) {}                                     // NOLINT
  TrumpRank(std::string_view text);                                          // NOLINT
  TrumpRank(const char* text) : TrumpRank(std::string_view(text)) {}         // NOLINT
  TrumpRank(const std::string& text) : TrumpRank(std::string_view(text)) {}  // NOLINT
  TrumpRank(const std::optional<std::string>& text);                         // NOLINT

  // Rank index 0..12, or UNKNOWN.
  constexpr std::uint8_t code() const { return code_; }
  constexpr bool is_known() const { return code_ != UNKNOWN; }
  // The index; throws RulesError when the rank is not in RANKS.
  std::uint8_t index() const;

  friend constexpr bool operator==(TrumpRank, TrumpRank) = default;

 private:
  std::uint8_t code_ = UNKNOWN;
};

}  // namespace rulewright
