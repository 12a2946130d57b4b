#include <tarnwick/app/tests/table_user.h>

#include <tarnwick/game/human_player.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/tests/game_screen_access.h>

#include <rulewright/rules/bottom.h>

namespace tarnwick::game::testing {

using shell::RoundState;
using tarnwick::table::testing::widgets_of;

void act_as_the_user(table::GameScreen* root) {
  const auto [auto_play, called_suit] = shell::app_state().round.with(
      [](RoundState& r) { return std::tuple(r.is_auto_play, r.called_suit); });
  if (root == nullptr) return;
  const auto human = root->user_seat();
  if (!human) return;
  // A burial awaited (and open on the table): the cards a computer host would bury, which keeps
  // the strong trumps.
  if (const auto hand = human->turn_hand();
      hand && !human->awaits_play() && !human->ready_to_assign_bottom.is_set() &&
      root->model().turn && root->model().selected.empty() && hand->size() == 33) {
    const rulewright::Cards buried =
        rulewright::discard_bottom(*hand, rulewright::TrumpSuit(called_suit), "7").second;
    root->select_cards(buried);
    root->confirm_assign(widgets_of(root).assign_button);
  }
  // The first turn of the user: auto play on, as its button does.
  if (human->awaits_play() && !auto_play)
    table::auto_play_toggle(*root, widgets_of(root).auto_play_button);
}

}  // namespace tarnwick::game::testing
