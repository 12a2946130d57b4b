/*
 * Fits the user's seat and the table's anti-call round to the calls the round driver makes. A play
 * is one blocking call, while a burial is split: begin_burial() opens the turn, the caller watches
 * for the decision and reads the cards, and end_burial() closes it.
 */
#include <tarnwick/game/anti_call_round.h>
#include <tarnwick/game/human_player_seat.h>

namespace tarnwick::game {

rulewright::Cards HumanPlayerSeat::play(const rulewright::Trick& trick, RoundPacer& pacer) {
  // Renewed for each play, so the turn's waits follow the stop of the pacer passed in.
  player_->control = RoundControl{pacer.stop_token(), &view_};
  return player_->play(trick);
}

void HumanPlayerSeat::begin_burial() {
  // An earlier burial's decision must not answer this one.
  player_->ready_to_assign_bottom.clear();
  player_->open_turn(view_, round_user_turn(TurnKind::burial, player_->hand));
}

void HumanPlayerSeat::end_burial() {
  view_.clear_selection();
  player_->close_turn(view_);
  // Taken: taps on the hand are accepted again.
  player_->ready_to_assign_bottom.clear();
}

HumanSeatFactory human_player_seats(shell::AppState& app, TableView& view) {
  // `app` and `view` are held by reference and must outlive the factory.
  return [&app, &view](int player_id, rulewright::TrumpSuit trump_suit,
                       rulewright::TrumpRank trump_rank) -> std::shared_ptr<HumanSeat> {
    auto player = std::make_shared<HumanPlayer>(player_id, trump_suit, trump_rank);
    if (const auto nickname = app.settings.get().params.nickname()) player->nickname = *nickname;
    player->player_records = &app.player_records;
    app.round.with([&](shell::RoundState& r) { r.human_player = player; });
    view.set_user_seat(player);
    return std::make_shared<HumanPlayerSeat>(std::move(player), view);
  };
}

AntiCalling table_anti_calling(TableView& view) {
  return [&view](RoundSeats& seats, int host_player, int round,
                 RoundPacer& pacer) -> std::optional<rulewright::Cards> {
    const auto records = seats.records();
    const Seats bots(records.begin(), records.end());
    const std::optional<AntiCallOutcome> outcome =
        anti_calling(bots, host_player, round, RoundControl{pacer.stop_token(), &view});
    if (!outcome) return std::nullopt;
    return outcome->bottom;
  };
}

}  // namespace tarnwick::game
