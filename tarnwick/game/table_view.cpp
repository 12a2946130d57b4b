#include <tarnwick/game/table_view.h>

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
  return "linear";
}

namespace {

class NullTableView final : public TableView {
 public:
  void set_message(const std::string&) override {}
  void set_button_disabled(TableButton, bool) override {}
  void set_button_text(TableButton, const std::string&) override {}
  void set_calling_button_disabled(int, bool) override {}
  void play_sound(shell::SoundSlot) override {}
  void clear_host_label(bool) override {}
  void set_seat_label(int, const std::string&) override {}
  void clear_trick_display() override {}
  void clear_bottom_area() override {}
  void update_bottom_display(int, const rulewright::Cards&) override {}
  void update_hand_display(const rulewright::Cards&) override {}
  void update_host_label(std::optional<int>) override {}
  void update_trump_display(bool, bool, const std::optional<std::string>&,
                            const std::optional<std::string>&) override {}
  void update_trick_display(const rulewright::Trick&, int, std::optional<rulewright::Card>,
                            std::optional<int>) override {}
  void update_score_display(int) override {}
  void update_player_score(std::optional<std::array<int, 4>>, bool, std::optional<int>,
                           std::optional<int>) override {}
  void animate_pickup_bottom(int, double, Transition) override {}
  void animate_assign_bottom(int) override {}
};

}  // namespace

TableView& null_table_view() {
  static NullTableView view;
  return view;
}

}  // namespace tarnwick::game
