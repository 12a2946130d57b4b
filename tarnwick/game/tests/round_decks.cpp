/*
 * Turns a seed into a shuffled two-pack deck and replays the deal over it to tell which seat calls
 * or is made host. find_seed tries such decks until a predicate, often built from these functions,
 * accepts one, and shuffle_for lays out the same deck again for the round under test.
 */
#include <tarnwick/game/tests/round_decks.h>

#include <tarnwick/game/calling_rules.h>

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>

#include <random>
#include <stdexcept>

namespace tarnwick::game::testing {

rulewright::Cards seeded_deck(std::uint64_t seed) {
  rulewright::Cards deck = rulewright::create_deck(2);
  std::mt19937_64 rng(seed);
  rulewright::shuffle_in_place(deck, rng);
  return deck;
}

std::optional<std::pair<int, int>> first_computer_call(const rulewright::Cards& deck) {
  std::array<rulewright::PlayerRecord, 4> seats;
  // Twenty-five rounds of four cards deal 100 of the 108; the last 8 stay out. Card r * 4 + i goes
  // to seat i, so round 3 gives seat 2 card 14.
  for (int r = 0; r < 25; ++r) {
    for (int i = 0; i < 4; ++i) {
      auto& seat = seats[static_cast<std::size_t>(i)];
      const rulewright::Card c = deck[static_cast<std::size_t>(r * 4 + i)];
      count_calling_card(seat.calling_card_counts, c);
      seat.hand.push_back(c);
      // Checked after the card is added, so a seat judges its hand with the new card in it.
      if (i > 0 && r >= FIRST_COMPUTER_CALL_ROUND && computer_call(seat)) return std::pair{i, r};
    }
  }
  return std::nullopt;
}

std::optional<int> host_of(const rulewright::Cards& deck) {
  if (const auto call = first_computer_call(deck)) return call->first;
  std::array<rulewright::PlayerRecord, 4> seats;
  for (int k = 0; k < 100; ++k) {
    auto& seat = seats[static_cast<std::size_t>(k % 4)];
    seat.player_id = k % 4;
    count_calling_card(seat.calling_card_counts, deck[static_cast<std::size_t>(k)]);
  }
  const auto assigned = assign_host({&seats[0], &seats[1], &seats[2], &seats[3]});
  if (!assigned) return std::nullopt;
  return assigned->first;
}

std::uint64_t find_seed(const std::function<bool(const rulewright::Cards&)>& wanted) {
  for (std::uint64_t seed = 1; seed < 200000; ++seed)
    if (wanted(seeded_deck(seed))) return seed;
  throw std::runtime_error("no seeded deck of that shape");
}

std::function<void(rulewright::Cards&)> shuffle_for(std::uint64_t seed) {
  return [seed](rulewright::Cards& deck) { deck = seeded_deck(seed); };
}

}  // namespace tarnwick::game::testing
