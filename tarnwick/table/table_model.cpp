/*
 * Edits the selection of the model passed in, held twice: `selected` in tap order and `raised` by
 * hand position. show_hand() swaps the hand, trims the selection to it and then works out the
 * raised positions again.
 */
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_model.h>

#include <algorithm>

namespace tarnwick::table {

bool toggle_selection(TableModel& model, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= model.hand.size()) return false;
  const auto i = static_cast<std::size_t>(position);
  // Makes the index below valid when `raised` does not match the hand yet.
  if (model.raised.size() != model.hand.size()) model.raised.resize(model.hand.size(), false);
  const rulewright::Card card = model.hand[i];
  if (model.raised[i]) {
    const auto it = std::find(model.selected.begin(), model.selected.end(), card);
    if (it != model.selected.end()) model.selected.erase(it);
  } else {
    model.selected.push_back(card);
  }
  model.raised[i] = !model.raised[i];
  return true;
}

void clear_selection(TableModel& model) { model.selected.clear(); }

void keep_selection_within(TableModel& model, const rulewright::Cards& held) {
  // Each match uses up one copy: with one ♠5 held and two selected, the first tapped stays and the
  // second goes.
  rulewright::Cards left = held;
  rulewright::Cards kept;
  for (const rulewright::Card c : model.selected) {
    const auto it = std::find(left.begin(), left.end(), c);
    if (it == left.end()) continue;
    left.erase(it);
    kept.push_back(c);
  }
  // Nothing was dropped, so `raised` stays as it was; show_hand() therefore recomputes it itself.
  if (kept.size() == model.selected.size()) return;
  model.selected = std::move(kept);
  model.raised = raised_positions(model.hand, model.selected, model.raised);
}

void show_hand(TableModel& model, rulewright::Cards hand) {
  const bool same_hand = hand == model.hand;
  // Must be read before the new hand replaces the old one.
  const std::vector<bool> previous = same_hand ? model.raised : std::vector<bool>{};
  model.hand = std::move(hand);
  keep_selection_within(model, model.hand);
  model.raised = raised_positions(model.hand, model.selected, previous);
}

}  // namespace tarnwick::table
