/*
 * Checks how four players are split into sides by a called card: whoever holds a copy defends and
 * the rest attack. find_partners returns the table with both seat lists and also writes each
 * player's partners into the record, so the tests look at the result and at the players
 * afterwards.
 */
#include <rulewright/rules/errors.h>
#include <rulewright/rules/partners.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rulewright {
namespace {

using testsupport::card;
using testsupport::cards;

struct Player {
  int player_id;
  Cards hand;
  std::vector<int> partner_id;
};

// Numbers the players by position, which find_partners requires of its input.
std::vector<Player> table_of(std::vector<const char*> hands) {
  std::vector<Player> players;
  for (std::size_t i = 0; i < hands.size(); ++i) {
    players.push_back({static_cast<int>(i), cards(hands[i]), {}});
  }
  return players;
}

TEST(FindPartners, TheHoldersOfTheCalledCardDefend) {
  struct Case {
    const char* name;
    std::vector<const char*> hands;
    std::vector<int> defense;
    std::vector<int> attack;
    std::vector<std::vector<int>> partners;
  };
  // In the first row seats 1 and 3 hold 7H, so they partner each other, as do 0 and 2. A player
  // holding both copies has no one else on that side and is listed as their own partner, hence {2}
  // for seat 2.
  const std::vector<Case> table = {
      {"seats 1 and 3", {"AS", "7H 2C", "KS", "3D 7H"}, {1, 3}, {0, 2}, {{2}, {3}, {0}, {1}}},
      {"a lone caller", {"AS", "2C", "7H 7H", "3D"}, {2}, {0, 1, 3}, {{1, 3}, {0, 3}, {2}, {0, 1}}},
      {"the caller no longer holds it",
       {"7H", "2C", "KS", "7H"},
       {0, 3},
       {1, 2},
       {{3}, {2}, {1}, {0}}},
  };
  for (const auto& c : table) {
    auto players = table_of(c.hands);
    auto [bots, defense, attack] = find_partners(players, card("7H"));
    // The table comes back by reference, not as a copy.
    EXPECT_EQ(&bots, &players) << c.name;
    EXPECT_EQ(defense, c.defense) << c.name;
    EXPECT_EQ(attack, c.attack) << c.name;
    for (std::size_t i = 0; i < players.size(); ++i) {
      EXPECT_EQ(players[i].partner_id, c.partners[i]) << c.name << " seat " << i;
    }
  }
}

TEST(FindPartners, WorksOnRecordsHeldByPointer) {
  auto players = table_of({"AS", "7H", "7H", "3D"});
  std::vector<Player*> records;
  for (auto& p : players) records.push_back(&p);
  auto [bots, defense, attack] = find_partners(records, card("7H"));
  EXPECT_EQ(defense, (std::vector<int>{1, 2}));
  EXPECT_EQ(players[0].partner_id, (std::vector<int>{3}));
}

TEST(FindPartners, RefusesACalledCardNobodyHolds) {
  auto players = table_of({"AS", "2C", "KS", "3D"});
  EXPECT_THROW(find_partners(players, card("7H")), RulesError);
  EXPECT_TRUE(players[0].partner_id.empty());
  // A record whose number is not its position changes nothing.
  auto misnumbered = table_of({"7H", "2C", "7H", "3D"});
  // Only the last seat is wrong, while seat 0 holds the called card. Its list stays empty only if
  // the numbers are checked before the first partner is written.
  misnumbered[3].player_id = 7;
  EXPECT_THROW(find_partners(misnumbered, card("7H")), RulesError);
  EXPECT_TRUE(misnumbered[0].partner_id.empty());
}

}  // namespace
}  // namespace rulewright
