// The deck in deck order, and the one door through which card lists from outside (the game
// server's JSON, a saved game) become cards.
#pragma once

#include <rulewright/rules/card.h>

#include <string>
#include <utility>
#include <vector>

namespace rulewright {

// num_decks packs: every (rank, suit) num_decks times in SUITS then RANKS order, then
// ("BJ","BJ"), ("RJ","RJ") num_decks times. Throws RulesError for a negative count.
Cards create_deck(int num_decks = 2);

// Each element must be exactly two texts naming a known card, and the whole must fit in two packs
// (at most 108 cards, no card more than twice); anything else throws InvalidCard (naming the
// element's position or the card), never a card. The rules count copies in small counters, so a
// list two packs cannot hold must never reach them.
Cards freeze_cards(const std::vector<std::vector<std::string>>& cards);
Cards freeze_cards(const std::vector<std::pair<std::string, std::string>>& cards);

}  // namespace rulewright
