/*
 * Gives the table interface its small helpers: transition names, the trump order read from the
 * application's round state, and a view whose calls do nothing. That view lets code written
 * against TableView run without a table and without null checks.
 */
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/app_state.h>

namespace tarnwick::game {

std::string_view transition_name(Transition t) {
  switch (t) {
    case Transition::linear:
      return "linear";
    case Transition::in_back:
      return "in_back";
    case Transition::out_back:
      return "out_back";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. With no default in
  // the switch, compilers can warn about a new enumerator that lacks a case.
  return "linear";
}

// Suit and rank are copied within one access to the round state, and the result does not follow
// later changes of trump.
CardOrder round_card_order() {
  return shell::app_state().round.with([](const shell::RoundState& r) {
    return CardOrder{r.trump_suit, r.trump_rank};
  });
}

namespace {

// Has no data members, so one object can serve callers on several threads. A new pure virtual in
// TableView needs an override here too, or null_table_view no longer compiles.
class NullTableView final : public TableView {
 public:
  void set_message(const std::string&) override {}
  void set_button_disabled(TableButton, bool) override {}
  void set_button_text(TableButton, const std::string&) override {}
  void set_calling_button_disabled(int, bool) override {}
  void play_sound(shell::SoundSlot) override {}
  void clear_host_label(bool) override {}
  void set_seat_label(PlayerNo, const std::string&) override {}
  void clear_trick_display() override {}
  void clear_bottom_area() override {}
  void update_bottom_display(int, const rulewright::Cards&) override {}
  void update_hand_display(const rulewright::Cards&, const CardOrder&) override {}
  void update_host_label(std::optional<PlayerNo>) override {}
  void update_trump_display(bool, bool, const std::optional<std::string>&,
                            const std::optional<std::string>&) override {}
  void update_trick_display(const rulewright::Trick&, PlayerNo, std::optional<rulewright::Card>,
                            std::optional<int>, const CardOrder&) override {}
  void update_score_display(int) override {}
  void update_player_score(std::optional<std::array<int, 4>>, bool, std::optional<PlayerNo>,
                           std::optional<PlayerNo>) override {}
  void animate_pickup_bottom(PlayerNo, double, Transition) override {}
  void animate_assign_bottom(PlayerNo) override {}
  // The pointer is dropped on return, so this view does not keep a seat alive.
  void set_user_seat(std::shared_ptr<HumanPlayer>) override {}
  void open_turn(const UserTurn&) override {}
  void close_turn() override {}
  std::size_t selection_size() const override { return 0; }
  void clear_selection() override {}
};

}  // namespace

// The object is built on the first call, which the language makes safe across threads, and every
// caller shares it. Callers get a reference and must not delete it.
TableView& null_table_view() {
  static NullTableView view;
  return view;
}

}  // namespace tarnwick::game
