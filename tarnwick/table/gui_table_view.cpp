/*
 * Joins the abstract game::TableView interface to static functions of GameScreen, so code that
 * plays a round can drive the display without holding a screen object. Callers get the adapter
 * from GameScreen::view() and reach it through virtual calls. It keeps no data and passes its
 * arguments on as they came, an empty optional included, so whatever an empty value means is
 * decided in GameScreen. It switches no threads itself: each override enters GameScreen on the
 * thread that called it.
 */
#include <tarnwick/table/game_screen.h>

namespace tarnwick::table {

namespace {

// The round's view of the table: every call goes to GameScreen's view of the same name.
class GuiTableView final : public game::TableView {
 public:
  void set_message(const std::string& text) override { GameScreen::set_message(text); }
  void set_button_disabled(game::TableButton b, bool disabled) override {
    GameScreen::set_button_disabled(b, disabled);
  }
  void set_button_text(game::TableButton b, const std::string& text) override {
    GameScreen::set_button_text(b, text);
  }
  void set_calling_button_disabled(int suit_ind, bool disabled) override {
    GameScreen::set_calling_button_disabled(suit_ind, disabled);
  }
  void play_sound(shell::SoundSlot slot) override { GameScreen::play_sound(slot); }
  void clear_host_label(bool is_multi) override { GameScreen::clear_host_label(is_multi); }
  void set_seat_label(int seat, const std::string& text) override {
    GameScreen::set_seat_label(seat, text);
  }
  void clear_trick_display() override { GameScreen::clear_trick_display(); }
  void clear_bottom_area() override { GameScreen::clear_bottom_area(); }
  void update_bottom_display(int show_bottom, const rulewright::Cards& bottom) override {
    GameScreen::update_bottom_display(show_bottom, bottom);
  }
  // Picks the static one-argument overload; the member that also takes a game::CardOrder needs a
  // screen object, which this class does not have.
  void update_hand_display(const rulewright::Cards& hand) override {
    GameScreen::update_hand_display(hand);
  }
  void update_host_label(std::optional<int> host) override { GameScreen::update_host_label(host); }
  void update_trump_display(bool show_called, bool show_trump,
                            const std::optional<std::string>& called_suit,
                            const std::optional<std::string>& trump_suit) override {
    GameScreen::update_trump_display(show_called, show_trump, called_suit, trump_suit);
  }
  void update_trick_display(const rulewright::Trick& trick, int player_id,
                            std::optional<rulewright::Card> called_card,
                            std::optional<int> card_status) override {
    GameScreen::update_trick_display(trick, player_id, called_card, card_status);
  }
  void update_score_display(int score) override { GameScreen::update_score_display(score); }
  void update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                           std::optional<int> host, std::optional<int> partner) override {
    GameScreen::update_player_score(scores, clear_score, host, partner);
  }
  void animate_pickup_bottom(int player_id, double duration, game::Transition t_mode) override {
    GameScreen::animate_pickup_bottom(player_id, duration, t_mode);
  }
  void animate_assign_bottom(int player_id) override {
    GameScreen::animate_assign_bottom(player_id);
  }
};

}  // namespace

// The adapter is built on the first call, which C++ guarantees happens once even when threads race
// here, and every later call returns the same object. Callers borrow the reference and must not
// delete it; it stays valid until static objects are destroyed at exit.
game::TableView& GameScreen::view() {
  static GuiTableView view;
  return view;
}

}  // namespace tarnwick::table
