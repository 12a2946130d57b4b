// The computer player: one object per seat per round. It keeps nothing between plays but the
// fields of its player record; `play` reads the facts of the trick from the trick state a round
// keeps, or works them out afresh from the trick alone.
#pragma once

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/card_list.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/hand_groups.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trick_winner.h>
#include <rulewright/rules/trump.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rulewright {

class RuleBasedBot : public PlayerRecord {
 public:
  RuleBasedBot(int player_id, TrumpSuit trump_suit, TrumpRank trump_rank);
  // A temporary player for a seat's record (the human seat's automatic play).
  explicit RuleBasedBot(const PlayerRecord& record);

  // Whether a played set of cards counts as a strong lead: any tractor, a pair from the king
  // up, a single ace, trump ace, trump-rank card or joker.
  bool lead_strong_cards(const Cards& cards) const;
  // The same with the play's pattern name (detect_pattern of `cards`) known already.
  bool lead_strong_cards(const Cards& cards, std::string_view pattern) const;

  // The cards to play to `trick` (an empty trick: lead). Changes neither the record nor the
  // trick: the caller takes the cards out of `hand`. A follow holds as many cards as were led
  // whenever the hand allows it, and every play is within the hand.
  Cards play(const Trick& trick) const;
  // The same, with the facts of `trick` already worked out (`state` holds its plays).
  Cards play(const Trick& trick, const TrickState& state) const;
  // The same into `out`, whose storage it reuses (a round keeps one list a seat). With `groups`,
  // the groups of `hand` in display order (a round keeps them as cards leave), the suits of the
  // hand are read from them instead of sorted out of it; the choice is the same.
  void play(const Trick& trick, const TrickState& state, Cards& out,
            const HandGroups* groups = nullptr) const;

  // The lead's combination search ("tractor" or "pairs") under this player's trump.
  std::optional<Cards> try_play_pattern(std::span<const Card> candidates,
                                        std::string_view pattern_type) const;

 private:
  // The facts of a follow, shared by its branches.
  struct FollowFacts {
    const Trick& trick;
    int lead_player = 0;
    const Cards& lead_cards;
    std::string_view lead_pattern;
    std::uint8_t lead_suit = 0;  // the lead's effective suit code
    bool lead_is_trump() const { return lead_suit == EFFECTIVE_TRUMP; }
    std::size_t required_count = 0;
    bool is_last_player = false;
    int current_trick_winner = 0;
    // The ordinary (not a throw) follow.
    FollowMatch match;
    bool strong_lead = false;
    bool partner_is_strong = false;
    bool partner_is_lead = false;
    // A view of the winning play's cards in `trick`.
    std::span<const Card> current_winner_cards;
    const HandGroups* groups = nullptr;
  };

  // The trumps and the non-trumps of the hand, in hand order. The non-trumps are a part of the
  // hand with groups, else filtered into `storage`.
  CardList trumps_of_hand(const HandGroups* groups) const;
  // Whether the hand holds `card`: counted by the groups where there are some.
  bool holds_card(Card card, const HandGroups* groups) const;
  std::span<const Card> non_trumps_of_hand(const HandGroups* groups, CardList& storage) const;

  void lead(Cards& out, const HandGroups* groups) const;
  Cards follow_throw(const FollowFacts& facts) const;
  // Each leaves its choice in `candidate`.
  void follow_enough(const FollowFacts& facts, Cards& candidate) const;
  // follow_enough's answer to a single lead.
  void follow_single(const FollowFacts& facts, Cards& candidate) const;
  void follow_short(const FollowFacts& facts, Cards& candidate) const;
  void follow_void_trump_match(const FollowFacts& facts, Cards& candidate) const;
  void follow_void_discard(const FollowFacts& facts, Cards& candidate) const;
  // Tops a short choice up with the weakest other cards of the hand, logs and trims a choice of
  // the wrong length.
  void finish_follow(Cards& candidate, std::size_t required_count) const;
  // Whether the bot, playing last, holds a strong non-trump lead for the next trick. Worked out
  // only where a branch reads it, always behind its own is_last_player test.
  bool has_strong_next_lead(const HandGroups* groups) const;
  // The bot lets a trick go when it plays last, fewer than 10 points lie in it and it holds no
  // strong lead for the next trick.
  bool lets_trick_go(const FollowFacts& facts) const;
};

}  // namespace rulewright
