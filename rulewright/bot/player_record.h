// The record a seat keeps for one round, shared by the computer player and the human seat: who
// it is, who its partners are, its hand, what it learnt of the other hands and its call state.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rulewright {

// Calling cards (7s and jokers) received during the deal, per suit and per joker, in the calling
// order.
class CallingCardCounts {
 public:
  static constexpr const std::array<std::string_view, 6>& KEYS = CALLING_ORDER;

  // Throws RulesError for a key outside KEYS.
  int& operator[](std::string_view key);
  int operator[](std::string_view key) const;
  // By position in KEYS (the code of TrumpSuit for a suit or joker).
  int& at(std::size_t index) { return counts_.at(index); }
  int at(std::size_t index) const { return counts_.at(index); }

  friend bool operator==(const CallingCardCounts&, const CallingCardCounts&) = default;

 private:
  std::array<int, 6> counts_{};
};

// For each of the four suits, the seats known to hold no card of it, in the order found.
class SuitEmptyPlayers {
 public:
  // Throws RulesError for a text outside SUITS.
  std::vector<int>& operator[](std::string_view suit);
  const std::vector<int>& operator[](std::string_view suit) const;
  // By suit index (SUITS order).
  std::vector<int>& at(std::size_t suit_index) { return seats_.at(suit_index); }
  const std::vector<int>& at(std::size_t suit_index) const { return seats_.at(suit_index); }

  friend bool operator==(const SuitEmptyPlayers&, const SuitEmptyPlayers&) = default;

 private:
  std::array<std::vector<int>, 4> seats_;
};

// Log forms: {'♠': 0, ...} and {'♠': [1, 3], '♥': [], '♣': [], '♦': []}.
void append_repr(std::string& out, const CallingCardCounts& counts);
void append_repr(std::string& out, const SuitEmptyPlayers& empty);

struct PlayerRecord {
  PlayerRecord() = default;
  PlayerRecord(int player_id_, TrumpSuit trump_suit_, TrumpRank trump_rank_)
      : player_id(player_id_), trump_suit(trump_suit_), trump_rank(trump_rank_) {}

  int player_id = 0;            // the seat, 0 to 3
  std::vector<int> partner_id;  // this player's teammates (a lone caller: itself)
  Cards hand;                   // in display order; changed only by the game
  CallingCardCounts calling_card_counts;
  TrumpSuit trump_suit;
  TrumpRank trump_rank;
  int score = 0;
  SuitEmptyPlayers suit_empty_players;  // the game replaces it with its own before every play
  bool is_anti_called = false;

  bool is_partner(int player) const {
    for (int p : partner_id) {
      if (p == player) return true;
    }
    return false;
  }
};

}  // namespace rulewright
