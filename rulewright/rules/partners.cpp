/*
 * Splits the players into two teams by who holds the called card, then derives each player's
 * teammates from that split. The defense must be settled first, because the attack team is whoever
 * remains and both lists feed the partner lists.
 */
#include <rulewright/rules/partners.h>

#include <algorithm>

namespace rulewright {

Teams assign_teams(const std::vector<int>& player_ids, const std::vector<const Cards*>& hands,
                   Card called_card) {
  Teams teams;
  // hands[k] belongs to player_ids[k], and a hand with two copies still adds its player once. The
  // scan stops at two defenders, so a later holder would join the attack.
  for (std::size_t k = 0; k < hands.size() && teams.defense_team.size() < 2; ++k) {
    const Cards& hand = *hands[k];
    if (std::find(hand.begin(), hand.end(), called_card) != hand.end()) {
      teams.defense_team.push_back(player_ids[k]);
    }
  }
  if (teams.defense_team.empty()) {
    throw RulesError("find_partners: nobody holds the called card (" +
                     std::string(called_card.rank()) + ", " + std::string(called_card.suit()) +
                     ")");
  }
  const auto& defense = teams.defense_team;
  for (int id : player_ids) {
    if (std::find(defense.begin(), defense.end(), id) == defense.end()) {
      teams.attack_team.push_back(id);
    }
  }
  // Indexed by position in player_ids, not by id. With ids 0 to 3 and holders 1 and 3, the entries
  // are {2}, {3}, {0}, {1}.
  teams.partner_ids.resize(player_ids.size());
  auto others = [](const std::vector<int>& team, int me) {
    std::vector<int> out;
    for (int id : team) {
      if (id != me) out.push_back(id);
    }
    return out;
  };
  for (std::size_t k = 0; k < player_ids.size(); ++k) {
    const int id = player_ids[k];
    const bool defender = std::find(defense.begin(), defense.end(), id) != defense.end();
    if (!defender) {
      teams.partner_ids[k] = others(teams.attack_team, id);
    } else if (defense.size() < 2) {
      // Leaving out the player's own id would give a lone defender an empty list.
      teams.partner_ids[k] = {id};
    } else {
      teams.partner_ids[k] = others(defense, id);
    }
  }
  return teams;
}

}  // namespace rulewright
