// The user's seat of a round as the table's HumanPlayer, and the table's anti-call round, in the
// shapes the round driver asks for. Every wait they make runs on the round's stop.
#pragma once

#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_seats.h>
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/app_state.h>

#include <memory>

namespace tarnwick::game {

class HumanPlayerSeat : public HumanSeat {
 public:
  HumanPlayerSeat(std::shared_ptr<HumanPlayer> player, TableView& view)
      : player_(std::move(player)), view_(view) {}

  const std::shared_ptr<HumanPlayer>& player() const { return player_; }

  rulewright::PlayerRecord& record() override { return *player_; }
  rulewright::Cards play(const rulewright::Trick& trick, RoundPacer& pacer) override;
  void begin_burial() override;
  bool ready_to_assign_bottom() override { return player_->ready_to_assign_bottom.is_set(); }
  rulewright::Cards buried_cards() override { return player_->ready_to_assign_bottom.cards(); }
  void end_burial() override;
  std::size_t selected_count() override { return view_.selection_size(); }
  void clear_selected_cards() override { view_.clear_selection(); }
  std::string take_burial_refusal() override { return player_->take_burial_refusal(); }
  std::string take_flush_notice() override { return player_->take_flush_notice(); }
  bool ready_to_show_trick_history() override {
    return player_->ready_to_show_trick_history.is_set();
  }
  void clear_ready_to_show_trick_history() override {
    player_->ready_to_show_trick_history.clear();
  }

 private:
  std::shared_ptr<HumanPlayer> player_;
  TableView& view_;
};

// New user's seats for rounds drawn on `view`: each with the settings' nickname and the process's
// records, and made the round's human seat at once (the table draws its hand).
HumanSeatFactory human_player_seats(shell::AppState& app, TableView& view);

// The table's anti-call round, drawn on `view`.
AntiCalling table_anti_calling(TableView& view);

}  // namespace tarnwick::game
