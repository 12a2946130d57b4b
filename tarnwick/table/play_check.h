// The check of the user's play when the play button is pressed: a lead, or a follow of the
// trick's lead, judged under the card rules, with the text key of the refusal or, for a throw,
// the result of the throw against the other hands. Pure: the handler reads the table and shows
// the verdict.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <string_view>
#include <vector>

namespace tarnwick::table {

struct PlayVerdict {
  bool accepted = false;
  // On a refusal, the language text to show: "play_message_1" to "play_message_5".
  std::string_view message;
  // A throw lead: whether it failed, the cards played in its place, and the language text of
  // its result ("flush_message_S", "_1", "_2", "_3"; empty for a result without one).
  bool is_throw = false;
  bool flush_failed = false;
  rulewright::Cards flush_failed_cards;
  std::string_view flush_message;
};

// `selected` in the order selected, all of them cards of `hand`; `trick` the plays so far (empty:
// a lead); `hands` the four hands by player number (read for a throw lead; the player's own
// entry is not); `player_id` the user's seat.
PlayVerdict check_play(const rulewright::Cards& selected, const rulewright::Trick& trick,
                       const rulewright::Cards& hand, const std::vector<rulewright::Cards>& hands,
                       int player_id, rulewright::TrumpSuit trump_suit,
                       rulewright::TrumpRank trump_rank);

}  // namespace tarnwick::table
