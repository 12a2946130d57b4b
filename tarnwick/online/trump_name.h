// What names a call, an anti-call, a trump or a calling button at the online table: a suit symbol
// ("♠", "♥", "♣", "♦") or a joker rank ("BJ", "RJ"). It is made only from one of those texts, so
// a trump name is never a stray string; its text goes back out as it came in.
#pragma once

#include <rulewright/rules/trump.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::online {

class TrumpName {
 public:
  // The name `text` spells, or none when it is no suit or joker.
  static std::optional<TrumpName> of(std::string_view text);
  // The first of the calling order ("♠"), so that a record can be made before it is read.
  TrumpName() = default;

  std::string_view text() const;
  std::string str() const { return std::string(text()); }
  // The place in the calling order: the four suits, then the small and the big joker.
  std::size_t index() const { return index_; }
  bool is_suit() const { return index_ < 4; }
  bool is_joker() const { return !is_suit(); }

  friend bool operator==(TrumpName, TrumpName) = default;

 private:
  explicit TrumpName(std::uint8_t index) : index_(index) {}
  std::uint8_t index_ = 0;
};

// The trump the rules judge by; none before a trump is known.
rulewright::TrumpSuit trump_suit_of(const std::optional<TrumpName>& name);
// Its text, or none.
std::optional<std::string> text_of(const std::optional<TrumpName>& name);

}  // namespace tarnwick::online
