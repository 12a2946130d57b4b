// The two teams once the called card is known, and every player's teammates.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/errors.h>

#include <tuple>
#include <vector>

namespace rulewright {

struct Teams {
  std::vector<int> defense_team;  // the first two holders of the called card (or the only one)
  std::vector<int> attack_team;   // everybody else, in the order given
  // partner_ids[k]: the teammates recorded for the k-th player given (a lone caller: itself).
  std::vector<std::vector<int>> partner_ids;
};

// The teams from each player's number and hand, in seat order. Throws RulesError when nobody
// holds the called card.
Teams assign_teams(const std::vector<int>& player_ids, const std::vector<const Cards*>& hands,
                   Card called_card);

namespace detail {
template <class T>
auto& record_of(T& item) {
  if constexpr (requires { item->hand; }) {
    return *item;
  } else {
    return item;
  }
}
}  // namespace detail

// `bots`: the four player records indexed by seat (objects or pointers with `player_id`, `hand`
// and `partner_id`). Sets every partner_id and returns (bots, defense_team, attack_team).
template <class Records>
std::tuple<Records&, std::vector<int>, std::vector<int>> find_partners(Records& bots,
                                                                       Card called_card) {
  std::vector<int> ids;
  std::vector<const Cards*> hands;
  for (auto& item : bots) {
    auto& rec = detail::record_of(item);
    ids.push_back(static_cast<int>(rec.player_id));
    hands.push_back(&rec.hand);
  }
  for (int id : ids) {
    if (id < 0 || static_cast<std::size_t>(id) >= ids.size()) {
      throw RulesError("find_partners: a player_id is not a position in bots");
    }
  }
  Teams teams = assign_teams(ids, hands, called_card);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    auto& rec = detail::record_of(bots[static_cast<std::size_t>(ids[k])]);
    rec.partner_id.assign(teams.partner_ids[k].begin(), teams.partner_ids[k].end());
  }
  return {bots, std::move(teams.defense_team), std::move(teams.attack_team)};
}

}  // namespace rulewright
