#include <tarnwick/game/calls.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::confirm_assign(QObject*) {
  const auto [human, called_suit, trump_rank] = TableParts::round().with([](shell::RoundState& r) {
    r.assign_bottom_msg.clear();
    return std::tuple(r.human_player, r.called_suit, r.trump_rank);
  });
  if (!human) return;
  // An open burial buries cards of the hand it was opened with.
  if (const auto hand = human->turn_hand()) human->keep_selection_within(*hand);
  const rulewright::Cards selected = human->selected_cards();
  std::string refusal;
  if (selected.size() != 8) {
    refusal = game::language_text("assign_message");
  } else if (called_suit && game::check_baguo(selected, called_suit, trump_rank)) {
    refusal =
        game::pick("不能将两张亮主牌都放到底牌。", "Cannot assign both called cards to bottom.");
  }
  if (!refusal.empty()) {
    TableParts::round().with([&](shell::RoundState& r) { r.assign_bottom_msg = refusal; });
    return;
  }
  human->ready_to_assign_bottom.set(selected);
  if (assign_button != nullptr) assign_button->setDisabled(true);
}

}  // namespace tarnwick::table
