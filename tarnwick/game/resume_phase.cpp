// A saved round resumed: the seats rebuilt from the restored state and the table redrawn, with
// the finished tricks replayed.
#include <tarnwick/game/round_runner.h>

#include <tarnlog/logger.h>

namespace tarnwick::game {

bool RoundRunner::resume_phase() {
  TARN_LOG_INFO("------ Starting from saved game state. ------");
  view_.clear_host_label(0.1);
  view_.clear_bottom_box(0.1);
  view_.clear_trick_display(0.1);
  for (int b = 0; b < 6; ++b) view_.set_calling_disabled(b, true);
  const shell::RoundState r = round();
  trump_rank_ = r.trump_rank;
  const rulewright::TrumpSuit trump_suit(r.trump_suit);
  seats_ = RoundSeats::make(services_.make_human_seat, trump_suit, trump_rank_);
  for (int i = 0; i < 4 && r.saved_hands; ++i) {
    const auto n = static_cast<std::size_t>(i);
    rulewright::PlayerRecord& record = seats_[i];
    record.score = r.saved_scores[n];
    record.hand = (*r.saved_hands)[n];
    record.partner_id = r.saved_partners[n];
    record.suit_empty_players = r.suit_empty_players;
    record.is_anti_called = r.is_anti_called;
  }
  with_round([&](shell::RoundState& s) {
    s.defense_team = r.saved_teams[0];
    s.attack_team = r.saved_teams[1];
    s.is_showing_bottom = 1;
  });
  view_.update_hand_display(0.1, human_hand());
  view_.update_bottom_display(0.1, 1, r.bottom_cards);
  view_.update_host_label(0.2, r.host_player.value_or(0));
  view_.update_trump_display(0.3, true, true, r.called_suit, r.trump_suit);
  // The redraws above fall due over the next 0.3 s, the first of them emptying the seats' lines
  // and the attack score: the points go up once they have run.
  if (!pacer_.sleep(0.4)) return false;
  if (r.is_partner_revealed) {
    view_.update_score_display(r.total_attack_score);
    view_.update_player_score(r.saved_scores, true, r.host_player, r.host_partner);
    show_partner_labels();
  } else {
    view_.update_player_score(r.saved_scores, false, r.host_player, r.host_partner);
  }
  if (!r.trick_history.empty()) view_.replay_tricks(r.trick_history, std::nullopt, pacer_);
  if (pacer_.stop_requested()) return false;
  view_.set_disabled(TableButton::reselect, false);
  // Its tricks are under way: signing out is open again, as in a dealt round after its calls.
  view_.set_disabled(TableButton::login, false);
  // A resumed round can be saved (and another loaded) as a fresh one can.
  enable_save_and_load();
  return pacer_.sleep(2);
}

void RoundRunner::show_partner_labels() {
  const shell::RoundState r = round();
  const int host_seat = r.host_player.value_or(0);
  const auto& partners = r.saved_partners[static_cast<std::size_t>(host_seat)];
  if (r.defense_team.size() == 2 && !partners.empty()) {
    view_.set_host_label(partners.front(), text("player_partner_text_1"));
  } else {
    view_.set_host_label(host_seat, text("player_partner_text_2"));
  }
}

}  // namespace tarnwick::game
