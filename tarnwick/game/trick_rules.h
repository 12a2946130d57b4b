// The bookkeeping of each play of a single-player trick: the play cut to the lead's count, the
// cards taken out of the hand, the voids a follow shows, the reveal of the host's partner, and how
// many finished tricks a replay shows.
#pragma once

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::game {

// A follow of more cards than the lead is cut to the lead's count, with an error line; a shorter
// one stays as it is (with the error line). The lead sets the count.
rulewright::Cards cut_to_count(rulewright::Cards played, std::optional<std::size_t>& expected_count,
                               int player);

// Takes each played card once out of `hand` and returns the cards it took, in play order. A card
// the hand does not hold (or holds fewer times than played) is logged as an error and is not in
// the result: it never enters the trick.
rulewright::Cards take_played_cards(rulewright::Cards& hand, const rulewright::Cards& played,
                                    int player);

// The void a follow shows: on a plain-suit lead (a suit of `non_trump_suits`), the first card of
// another suit records `player` as void in the led suit, once.
void record_void(rulewright::SuitEmptyPlayers& suit_empty_players, const rulewright::Trick& trick,
                 int player, const rulewright::Cards& cards_played,
                 rulewright::TrumpSuit trump_suit, rulewright::TrumpRank trump_rank,
                 const std::vector<std::string>& non_trump_suits);

enum class PartnerReveal {
  none,
  both_called_cards,   // one play holds both copies: the player plays alone
  partner,             // a seat other than the host plays a copy
  second_called_card,  // the user as lone host plays the last copy held
};

// Whether a play reveals the host's partner, or that the host plays alone.
PartnerReveal partner_reveal(const rulewright::Cards& cards_played, rulewright::Card called_card,
                             int player, int host_player, bool is_1v3,
                             const rulewright::Cards& hand_after_play);

// The number of finished tricks a history replay shows.
std::size_t num_tricks_to_replay(std::size_t finished, int num_tricks_chosen);

}  // namespace tarnwick::game
