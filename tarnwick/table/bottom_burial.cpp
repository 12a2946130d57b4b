#include <tarnwick/game/calls.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_decisions.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::confirm_assign(QObject*) {
  if (!user_seat_) return;
  // An open burial buries cards of the hand it was opened with.
  if (model_.turn) {
    keep_selection_within(model_, model_.turn->hand);
    publish_selection();
  }
  const rulewright::Cards selected = model_.selected;
  const std::optional<std::string> called_suit =
      model_.turn ? model_.turn->called_suit : std::nullopt;
  const std::string trump_rank =
      model_.turn ? model_.turn->order.trump_rank : std::string(rulewright::LEAD_RANK);
  std::string refusal;
  if (selected.size() != 8) {
    refusal = game::language_text("assign_message");
  } else if (called_suit && game::check_baguo(selected, called_suit, trump_rank)) {
    refusal =
        game::pick("不能将两张亮主牌都放到底牌。", "Cannot assign both called cards to bottom.");
  }
  // A refused burial leaves the button as it was; an accepted one can be pressed no more.
  if (refusal.empty()) set_button(game::TableButton::assign, false);
  decisions().bury(selected, refusal);
}

}  // namespace tarnwick::table
