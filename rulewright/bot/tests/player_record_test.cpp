/*
 * A fresh record is checked field by field, then its two suit-keyed tables are written by text key
 * and read back as text or by index. Partner lookup is checked last.
 */
#include <rulewright/bot/player_record.h>

#include <rulewright/rules/errors.h>

#include <tarnlog/text_form.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

TEST(PlayerRecord, StartsEmptyWithTheGivenSeatAndTrump) {
  const PlayerRecord record(2, "♠", "7");
  EXPECT_EQ(record.player_id, 2);
  EXPECT_TRUE(record.partner_id.empty());
  EXPECT_TRUE(record.hand.empty());
  EXPECT_EQ(record.trump_suit, TrumpSuit("♠"));
  EXPECT_EQ(record.trump_rank, TrumpRank("7"));
  EXPECT_EQ(record.score, 0);
  EXPECT_FALSE(record.is_anti_called);
  // The counts have six keys, jokers included, while the void table below has only the four suits.
  EXPECT_EQ(tarnlog::text(record.calling_card_counts),
            "{'♠': 0, '♥': 0, '♣': 0, '♦': 0, 'BJ': 0, 'RJ': 0}");
  EXPECT_EQ(tarnlog::text(record.suit_empty_players), "{'♠': [], '♥': [], '♣': [], '♦': []}");
}

TEST(PlayerRecord, KeysTheTablesBySuitText) {
  PlayerRecord record;
  record.suit_empty_players["♠"] = {1, 3};
  record.calling_card_counts["RJ"] = 2;
  EXPECT_EQ(tarnlog::text(record.suit_empty_players), "{'♠': [1, 3], '♥': [], '♣': [], '♦': []}");
  // Index 5 is RJ, the last key in the printed order.
  EXPECT_EQ(record.calling_card_counts.at(5), 2);
  // BJ is a valid key for the counts but not here, so it throws instead of adding an entry.
  EXPECT_THROW(record.suit_empty_players["BJ"], RulesError);
  EXPECT_THROW(record.calling_card_counts["X"], RulesError);
}

TEST(PlayerRecord, IsPartnerReadsPartnerId) {
  PlayerRecord record;
  record.partner_id = {0, 2};
  EXPECT_TRUE(record.is_partner(2));
  EXPECT_FALSE(record.is_partner(1));
}

}  // namespace
}  // namespace rulewright
