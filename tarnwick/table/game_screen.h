// The table root of a table screen: a free-positioning layout that holds every widget of the
// table under its name, the table's model (what it shows), and the table's operations: every
// view that draws the round (hand, bottom, trick boxes, labels, flying cards) and every input
// handler of the table (card taps, calls, burial, play, table entry). Every widget carries its
// name as its object name, so tools and tests find it by id as well.
//
// Each screen has its own root and model; whoever drives a table is given its root. The views
// change this root's model and draw what they changed; they may be called from any thread:
// called off the GUI thread they run there at its next turn (in the order called), and not at
// all once the root is gone. The handlers and the screen switch run on the GUI thread.
#pragma once

#include <tarnwick/game/anti_call_round.h>
#include <tarnwick/game/round_control.h>
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/account_controls.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/shell/sound_slot.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_model.h>
#include <tarnwick/table/table_sizes.h>
#include <tarnwick/table/table_widgets.h>
#include <tarnwick/table/trick_replay_runner.h>
#include <uiclock/schedule_once.h>
#include <widgetry/float_layout.h>
#include <widgetry/rgba.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>

#include <QPointer>
#include <QSize>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::shell {
class AppState;
}  // namespace tarnwick::shell

namespace tarnwick::table {

class CardLayer;
class CardPictures;
class HandFan;
class TableDecisions;

// No signals of its own (Qt's meta-object compiler cannot read the rules' headers).
// The widgets are a private base, so the table's own code names them as members while no one
// outside it reaches them.
class GameScreen : public widgetry::FloatLayout, public game::TableView, private TableWidgets {
 public:
  // `state` is what the table reads while it runs (the round, the settings, the texts and the
  // facts); it must outlive the table.
  explicit GameScreen(shell::AppState& state, QWidget* parent = nullptr);
  ~GameScreen() override;

  // Takes the widgets the screens' builders made on this root (once, before it is shown).
  void bind(const TableWidgets& made);
  // What this table's operations reach outside it, handed by its owner. GUI thread.
  void set_hooks(TableHooks hooks) { hooks_ = std::move(hooks); }
  const TableHooks& hooks() const { return hooks_; }
  // The builders' rule for the hints that depend on the window's size, run with the new size
  // before each layout of a resize.
  void set_size_rule(std::function<void(QSize)> rule) { size_rule_ = std::move(rule); }

  // What the table shows now. GUI thread.
  const TableModel& model() const { return model_; }
  // The card pictures the table draws from: its owner's cache once handed one (it must outlive
  // the table; hand it before the table is laid out), else a cache of the table's own, with no
  // worker. GUI thread.
  void set_card_pictures(CardPictures& pictures);
  CardPictures& card_pictures() { return *card_pictures_; }
  // The replay of a finished round's tricks on this table.
  TrickReplay& trick_replay() { return trick_replay_; }

  // Window and seats (GUI thread).
  // After a window resize: the texts take the font size, the deck picture the bottom card size,
  // then the hand and the bottom are drawn again at the new sizes.
  void update_ui(bool is_multi = false);
  // One seat's nickname, avatar and title; none stands for the user's own settings and title 1.
  void update_player_local_display(game::PlayerNo player_id = game::THE_USER,
                                   std::optional<std::string> nickname = std::nullopt,
                                   std::optional<std::string> avatar_file = std::nullopt,
                                   std::optional<long long> title_level = std::nullopt);
  // The same for a seat another person holds: without a picture of their own the table can
  // show, the seat shows a new player's picture, never a computer player's.
  void update_person_display(game::PlayerNo player_id, std::optional<std::string> nickname,
                             std::optional<std::string> avatar_file,
                             std::optional<long long> title_level);

  // The views below change the model and draw what they changed: on the GUI thread, at once
  // when called there, else at its next turn.

  // Hand and bottom.
  // The human seat's hand, sorted under `order` (the trump as it stands on the thread that
  // changes the hand).
  void update_hand_display(const rulewright::Cards& hand, const game::CardOrder& order) override;
  // 0 draws nothing, 1 the bottom face down, 2 its faces; any other value changes nothing.
  void update_bottom_display(int show_bottom, const rulewright::Cards& bottom) override;
  // The model's bottom drawn again (after a resize). GUI thread.
  void draw_bottom();
  // The cards of the trick boxes moved to their places in the window as it is now (after a
  // resize). GUI thread.
  void redraw_tricks();
  // Empties the bottom area (the bottom went into a hand).
  void clear_bottom_area() override;

  // Labels, icons and buttons.
  void clear_host_label(bool is_multi = false) override;
  // The label over a seat (0 to 3): the host or partner mark, or its points.
  void set_seat_label(game::PlayerNo seat, const std::string& text) override;
  void update_host_label(std::optional<game::PlayerNo> host_player) override;
  // The seats' points but the host's; `clear_score` empties them but the partner's.
  void update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                           std::optional<game::PlayerNo> host_player,
                           std::optional<game::PlayerNo> host_partner) override;
  void update_score_display(int score) override;
  // Suits as "♠" ... "RJ"; each icon is drawn only when its flag is set.
  void update_trump_display(bool show_called, bool show_trump,
                            const std::optional<std::string>& called_suit,
                            const std::optional<std::string>& trump_suit) override;
  void set_message(const std::string& text) override;
  void set_button_disabled(game::TableButton button, bool disabled) override;
  void set_button_text(game::TableButton button, const std::string& text) override;
  void set_calling_button_disabled(int suit_ind, bool disabled) override;
  // Plays the effect when sound effects are on and it is loaded.
  void play_sound(shell::SoundSlot slot) override;
  // The same, played over and over until stop_sound.
  void play_looped_sound(shell::SoundSlot slot);
  // Stops the effect and its looping, whether sound effects are on or not.
  void stop_sound(shell::SoundSlot slot);

  // Trick boxes.
  void clear_trick_display() override;
  // The seat's play in `trick`, sorted for display under `order`; with a called card (the trick
  // not read), `card_status` 0 one back, 1 its face, 2 its face twice, anything else an empty
  // box.
  void update_trick_display(const rulewright::Trick& trick, game::PlayerNo player_id,
                            std::optional<rulewright::Card> called_card = std::nullopt,
                            std::optional<int> card_status = std::nullopt,
                            const game::CardOrder& order = {}) override;

  // Flying card backs on the card layer.
  void animate_pickup_bottom(game::PlayerNo player_id, double duration = 2 * shell::DEAL_WAIT_TIME,
                             game::Transition t_mode = game::Transition::in_back) override;
  void animate_assign_bottom(game::PlayerNo player_id) override;

  // The user's seat, turns and selection: the handlers below hand the seat the decisions, checked
  // against the open turn. Any thread, as the views; `selection_size` reads the count the GUI
  // thread published last.
  void set_user_seat(std::shared_ptr<game::HumanPlayer> seat) override;
  void open_turn(const game::UserTurn& turn) override;
  void close_turn() override;
  std::size_t selection_size() const override;
  void clear_selection() override;
  // The seat the handlers check decisions against; null when none is seated. GUI thread.
  const std::shared_ptr<game::HumanPlayer>& user_seat() const { return user_seat_; }
  // Where the handlers hand the decisions from now on: `decisions` (it must outlive its use, or
  // be taken back with null), the round's seat when none is given. GUI thread.
  void set_decisions(TableDecisions* decisions) { decisions_ = decisions; }

  // Between the single-player and the multiplayer screen: the round reset (the hooks'), the
  // trick boxes of this screen (the one left), then the other screen with its labels reset;
  // `done` runs once the other screen shows (or none could). GUI thread.
  void screen_switch(bool single_to_multiple = true, std::function<void()> done = {});

  // Input handlers (GUI thread). `instance` is the pressed button, not used.
  // A tap on the hand's card at `position` (0 the leftmost).
  void toggle_card_selection(int position);
  // The selection made of `cards` in their order, as taps on the shown hand make it (each card's
  // leftmost lowered copy; a card the hand lacks is passed over); what was selected comes down.
  void select_cards(const rulewright::Cards& cards);
  void calling_trump(QObject* instance, int suit_ind);
  void reselect_cards(QObject* instance = nullptr);
  void confirm_assign(QObject* instance = nullptr);
  void confirm_play(QObject* instance = nullptr);
  // From the friends panel: a new table with the friends ticked (user id to nickname; none
  // ticked opens nothing), or a request to join an open table.
  void create_table_callback(QObject* instance);
  void create_table_callback(QObject* instance, const nlohmann::json& together_list);
  void join_table_callback(QObject* instance, std::optional<std::string> table_id = std::nullopt);

  // What other parts of the application ask of the table (GUI thread).
  // The login caption and the account commands the sign-in state opens (single-player screen).
  void set_account_controls(const shell::AccountControls& controls);
  // One seat's (0 to 3) nickname, avatar picture and title, as far as `change` sets them.
  void set_seat(int seat, const SeatChange& change);

  // The fixed captions in another language: each caption becomes `translate` of its text.
  void retranslate_captions(const std::function<std::string(const std::string&)>& translate);
  // The table's own texts (the score, the message line, the seats' names, titles and marks) in
  // the theme's text colour; the buttons and boxes take the theme themselves.
  void set_text_color(const widgetry::Rgba& color);
  // The widget of this table named `name`, for a guide to point at; null when there is none.
  QWidget* part(std::string_view name) const;
  // The six calling buttons in the order ♠ ♥ ♣ ♦ BJ RJ (none on a table without them).
  std::vector<QWidget*> calling_row() const;

  // Lays `panel` (its Qt parent becomes this root) over the table as a popup lies over it: above
  // the hand and every card, and with a layer under it that takes every press around it, so
  // nothing of the table under it is touched while it is shown. It keeps its own size and place.
  void add_overlay(QWidget* panel);

  // Takes back a records widget that a popup held: it has no place on the table and stays
  // hidden until the next popup.
  void park(QWidget* records_widget);
  // Whether `widget` is one of this table's records widgets (a popup lends them).
  bool lends(const QWidget* widget) const;
  // The records widgets, lent to the popup that shows them; it gives each back with `park`.
  RecordsWidgets lend_records() const { return *this; }
  // The user's title as the records widgets show it.
  void set_records_title(const std::string& title);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // A seat's nickname, avatar and title, `default_avatar` standing for an avatar the table
  // cannot show (and for a web picture that cannot be had).
  void show_seat(int player_id, std::optional<std::string> nickname,
                 const std::optional<std::string>& avatar_file,
                 std::optional<long long> title_level, const std::string& default_avatar);
  // The hand and the card layer stay above every widget of the table, and the overlays, each over
  // its input shield, above them.
  void keep_layers_on_top();
  // The labels whose font follows the table's font size (update_ui).
  std::vector<widgetry::Label*> sized_labels(bool is_multi) const;
  // The labels whose fonts follow the window's size, on either screen.
  std::vector<widgetry::Label*> font_labels() const;
  // Loads the fonts and glyphs of the labels at the table's font size: share `share` of them
  // `delay` seconds from now and each later share a frame after the one before.
  void preload_fonts(std::size_t share, double delay);
  // Runs `draw` on the GUI thread (at once when called there) while this root lives.
  void post(std::function<void()> draw);
  // The seat's trick box drawn from the model at the places the window's layout gives them now.
  void place_trick(int seat);
  // Each draws its part of the model (GUI thread).
  void draw_seat_label(int seat);
  void draw_button(game::TableButton button);
  void draw_calling_button(int suit_ind);
  void draw_message();
  // Changes a button in the model and draws it.
  void set_button(game::TableButton button, std::optional<bool> enabled,
                  std::optional<std::string> caption = std::nullopt);
  // After every change of the model's selection: the count other threads read, and the
  // decisions' owner told.
  void publish_selection();
  TableDecisions& decisions();

  // Drawn over the table: the hand (taps go to its cards), and the layer of the bottom, the trick
  // boxes' cards and the flying card backs (taps pass through it). Made with the root.
  HandFan* hand_fan = nullptr;
  CardLayer* card_layer = nullptr;
  // Each overlay's shield and the overlay, bottom first; a shield goes with its overlay.
  std::vector<QPointer<QWidget>> overlays_;

  shell::AppState& state_;
  std::function<void(QSize)> size_rule_;
  std::unique_ptr<CardPictures> own_card_pictures_;
  CardPictures* card_pictures_ = nullptr;
  TableHooks hooks_;
  TableModel model_;
  std::shared_ptr<game::HumanPlayer> user_seat_;
  std::unique_ptr<TableDecisions> round_decisions_;
  TableDecisions* decisions_ = nullptr;
  std::atomic<std::size_t> selection_size_{0};
  uiclock::ScheduledCall font_preload_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // Last: its thread draws on this table, so it ends before anything else of the table goes.
  TrickReplay trick_replay_;
  friend struct TableParts;
  friend struct GameScreenTestAccess;
};

}  // namespace tarnwick::table
