// The inside of one round: its working values and its phases, one file each. Private to the
// round driver.
#pragma once

#include <tarnwick/game/round_driver.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::game {

class RoundRunner {
 public:
  RoundRunner(RoundServices& services, RoundPacer& pacer);
  void run();

 private:
  // The phases; false: the round ends here (stopped, or an early end).
  bool new_round();
  bool deal_cards_gui(rulewright::Cards& deck);
  bool bottom_phase();
  bool anti_call_phase();
  bool resume_phase();
  void prepare_tricks();
  bool play_trick();
  bool play_one(int i, rulewright::Trick& trick, std::optional<std::size_t>& expected_count);
  void after_play(const rulewright::Trick& trick, int player, const rulewright::Cards& cards);
  void finish_trick(const rulewright::Trick& trick);
  bool round_end();
  void round_close();
  bool take_snapshot();

  // The deal's pieces.
  void deal_card(int seat, rulewright::Card card);
  void resort_human_hand();
  void computer_calls(int seat, int dealing_round, int& called_round);
  bool show_called_card();
  bool assign_the_host();
  void human_burial_result(rulewright::Cards buried);
  bool human_burial();
  void computer_burial();
  void show_partner_labels();

  // Helpers.
  // Signed in: Save and Load open, once the round's teams are known.
  void enable_save_and_load();
  bool chinese() const;
  std::string pick(const char* chinese_text, const char* english_text) const;
  std::string text(const char* key) const;
  void sound(shell::SoundSlot slot);
  bool sound_effect_on() const;
  shell::RoundState round() const { return app_.round.get(); }
  template <class F>
  decltype(auto) with_round(F&& f) {
    return app_.round.with(std::forward<F>(f));
  }
  rulewright::Cards human_hand() { return seats_[0].hand; }
  int host() const;

  RoundServices& services_;
  RoundPacer& pacer_;
  shell::AppState& app_;
  RoundView& view_;

  // The round's working values.
  RoundSeats seats_;
  rulewright::Cards bottom_cards_;
  bool is_baguo_ = false;
  std::array<int, 4> anti_player_list_{};
  rulewright::Card called_card_;
  int trick_winner_ = 0;
  bool is_in_attack_team_ = false;
  bool is_1v3_ = false;
  std::string trump_rank_{rulewright::LEAD_RANK};
};

}  // namespace tarnwick::game
