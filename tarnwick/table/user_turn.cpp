// The user's seat, turns, selection and calls on the table.
#include <tarnwick/game/human_player.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_decisions.h>

namespace tarnwick::table {

// Giving the seat already held changes nothing, so a selection in progress survives it.
void GameScreen::set_user_seat(std::shared_ptr<game::HumanPlayer> seat) {
  post([this, seat = std::move(seat)]() mutable {
    if (seat == user_seat_) return;
    user_seat_ = std::move(seat);
    // A new seat starts with nothing selected.
    model_.selected.clear();
    publish_selection();
  });
}

void GameScreen::open_turn(const game::UserTurn& turn) {
  post([this, turn] { model_.turn = turn; });
}

void GameScreen::close_turn() {
  post([this] { model_.turn.reset(); });
}

std::size_t GameScreen::selection_size() const { return selection_size_.load(); }

void GameScreen::clear_selection() {
  post([this] {
    // Qualified, because the member function of the same name hides the free one here.
    table::clear_selection(model_);
    publish_selection();
  });
}

void GameScreen::publish_selection() {
  // Stored before the notification, so that a handler reading selection_size() already sees the
  // new count.
  selection_size_.store(model_.selected.size());
  decisions().selection_changed(model_.selected.size());
}

TableDecisions& GameScreen::decisions() {
  // With no decisions_ set, round_decisions_ is dereferenced unchecked and must be there.
  return decisions_ != nullptr ? *decisions_ : *round_decisions_;
}

void GameScreen::calling_trump(QObject*, int suit_ind) {
  // Indices 0 to 5 go through; -1 or 6, for instance, is dropped without a call.
  if (suit_ind < 0 || suit_ind > 5) return;
  decisions().call(suit_ind);
}

}  // namespace tarnwick::table
