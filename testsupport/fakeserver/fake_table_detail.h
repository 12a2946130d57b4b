// The table's own constants and small helpers, shared by its command and round halves.
#pragma once

#include <testsupport/fakeserver/fake_table.h>

#include <rulewright/rules/rules.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport::fake_table_detail {

using rulewright::Card;
using rulewright::Cards;
using Json = nlohmann::ordered_json;

constexpr int SEATS = 4;
constexpr int HAND_SIZE = 25;
// Compared with deal_steps_ after it is raised, so computers first look for a call once each seat
// holds five cards.
constexpr int FIRST_COMPUTER_CALL_STEP = 5;
constexpr int COMPUTER_CALL_SUIT_LENGTH = 5;  // a computer calls a suit it holds more of
// The attackers win at this many points or more: 80 is theirs, 79 is still the host's.
constexpr int WINNING_SCORE = 80;
constexpr const char* TRUMP_RANK = "7";

// The payload is merged in last, so a payload key named type or event would replace the one set
// here.
inline Json notify(const std::string& event, Json payload = Json::object()) {
  Json frame = {{"type", "notify"}, {"event", event}};
  frame.update(payload);
  return frame;
}

inline void count_calling_card(rulewright::CallingCardCounts& counts, Card card) {
  if (card.is_joker() || card.rank() == TRUMP_RANK) ++counts[card.suit()];
}

inline bool is_plain_suit(std::string_view key) {
  return std::find(rulewright::SUITS.begin(), rulewright::SUITS.end(), key) !=
         rulewright::SUITS.end();
}

inline std::size_t count_of(const Cards& cards, Card card) {
  return static_cast<std::size_t>(std::count(cards.begin(), cards.end(), card));
}

// Compares copies, not mere presence: two equal cards asked of a hand with one give 2 <= 1, false.
// An empty list counts as held.
inline bool holds_all(const Cards& hand, const Cards& cards) {
  return std::all_of(cards.begin(), cards.end(),
                     [&](Card c) { return count_of(cards, c) <= count_of(hand, c); });
}

// Takes out one copy per listed card, so a twin stays in the hand; a card that is not there is
// skipped silently. The two lists must be different objects, since erasing would upset the loop
// over cards.
inline void remove_each_once(Cards& hand, const Cards& cards) {
  for (Card c : cards) {
    const auto at = std::find(hand.begin(), hand.end(), c);
    if (at != hand.end()) hand.erase(at);
  }
}

inline bool contains(const std::vector<int>& seats, int seat) {
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

inline const char* phase_text(FakeTable::Phase phase) {
  switch (phase) {
    case FakeTable::Phase::idle:
      return "idle";
    case FakeTable::Phase::dealing:
      return "dealing";
    case FakeTable::Phase::burying:
      return "burying";
    case FakeTable::Phase::anti_calling:
      return "anti_calling";
    case FakeTable::Phase::playing:
      return "playing";
  }
  return "idle";
}

inline Json trick_json(const rulewright::Trick& trick) {
  Json out = Json::array();
  for (const auto& [player, cards] : trick) out.push_back(Json::array({player, cards_json(cards)}));
  return out;
}

}  // namespace testsupport::fake_table_detail
