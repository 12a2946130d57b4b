#include <tarnwick/table/table_round_view.h>

#include <tarnwick/table/game_screen.h>
#include <uiclock/schedule_once.h>

namespace tarnwick::game {

namespace {

Transition transition_of(const std::string& t_mode) {
  if (t_mode == "in_back") return Transition::in_back;
  if (t_mode == "out_back") return Transition::out_back;
  return Transition::linear;
}

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TableRoundView::TableRoundView(TableView& table, std::function<std::uint64_t()> epoch,
                               RoundSounds sounds, RoundPopups popups)
    : table_(table),
      epoch_(std::move(epoch)),
      sounds_(std::move(sounds)),
      popups_(std::move(popups)) {}

void TableRoundView::later(double delay, std::function<void()> draw) const {
  const std::uint64_t epoch = epoch_();
  widgetry::clock::schedule_once(
      [alive = std::weak_ptr<int>(alive_), now = epoch_, epoch, draw = std::move(draw)] {
        if (alive.lock() && now() == epoch) draw();
      },
      delay);
}

void TableRoundView::on_gui(double delay, std::function<void()> show) {
  widgetry::clock::schedule_once(std::move(show), delay);
}

void TableRoundView::clear_host_label(double delay, bool is_multi) {
  later(delay, [this, is_multi] { table_.clear_host_label(is_multi); });
}

void TableRoundView::clear_trick_display(double delay) {
  later(delay, [this] { table_.clear_trick_display(); });
}

void TableRoundView::clear_bottom_box(double delay) {
  later(delay, [this] { table_.clear_bottom_area(); });
}

void TableRoundView::update_bottom_display(double delay, int show_bottom,
                                           const rulewright::Cards&) {
  later(delay, [this, show_bottom] { table_.update_bottom_display(show_bottom); });
}

void TableRoundView::update_hand_display(double, const rulewright::Cards&) {
  // The table copies the hand on the thread that changes it, now.
  table_.update_hand_display();
}

void TableRoundView::update_host_label(double delay, int) {
  later(delay, [this] { table_.update_host_label(); });
}

void TableRoundView::update_trump_display(double delay, bool show_called, bool show_trump,
                                          const std::optional<std::string>&,
                                          const std::optional<std::string>&) {
  later(delay,
        [this, show_called, show_trump] { table_.update_trump_display(show_called, show_trump); });
}

void TableRoundView::update_trick_display(double delay, const rulewright::Trick& trick,
                                          int player_id,
                                          std::optional<rulewright::Card> called_card,
                                          std::optional<int> card_status) {
  later(delay, [this, trick, player_id, called_card, card_status] {
    table_.update_trick_display(trick, player_id, called_card, card_status);
  });
}

void TableRoundView::animate_pickup_bottom(double delay, int player_id, double duration,
                                           const std::string& t_mode) {
  const Transition t = transition_of(t_mode);
  later(delay,
        [this, player_id, duration, t] { table_.animate_pickup_bottom(player_id, duration, t); });
}

void TableRoundView::animate_assign_bottom(double delay, int player_id) {
  later(delay, [this, player_id] { table_.animate_assign_bottom(player_id); });
}

void TableRoundView::set_message(const std::string& text) { table_.set_message(text); }

void TableRoundView::set_disabled(TableButton button, bool disabled) {
  table_.set_button_disabled(button, disabled);
}

void TableRoundView::set_calling_disabled(int index, bool disabled) {
  table_.set_calling_button_disabled(index, disabled);
}

void TableRoundView::set_host_label(int seat, const std::string& text) {
  later(0, [seat, text] {
    table::GameScreen* root = table::GameScreen::current_root();
    if (root == nullptr || seat < 0 || seat > 3) return;
    if (widgetry::Label* label = root->player_host_label[static_cast<std::size_t>(seat)])
      label->set_text(qtext(text));
  });
}

void TableRoundView::update_score_display(int score) { table_.update_score_display(score); }

void TableRoundView::update_player_score(const std::array<int, 4>& scores, bool clear_score,
                                         std::optional<int>, std::optional<int>) {
  table_.update_player_score(scores, clear_score);
}

void TableRoundView::replay_tricks(const std::vector<rulewright::Trick>& tricks,
                                   const std::optional<rulewright::Trick>& trick_in_progress,
                                   RoundPacer& pacer) {
  table::GameScreen::replay_tricks(tricks, trick_in_progress,
                                   RoundControl{pacer.stop_token(), &table_});
}

bool TableRoundView::sound_loaded(shell::SoundSlot slot) {
  return sounds_.loaded && sounds_.loaded(slot);
}

void TableRoundView::play_sound(shell::SoundSlot slot) {
  if (sounds_.play) sounds_.play(slot);
}

void TableRoundView::stop_sound(shell::SoundSlot slot) {
  if (sounds_.stop) sounds_.stop(slot);
}

void TableRoundView::set_sound_loop(shell::SoundSlot slot, bool on) {
  if (sounds_.set_loop) sounds_.set_loop(slot, on);
}

void TableRoundView::open_records_popup(double delay, bool is_in_winning_team) {
  on_gui(delay, [open = popups_.open_records, is_in_winning_team] {
    if (open) open(is_in_winning_team);
  });
}

void TableRoundView::update_player_records(const RoundRecordsInput& input,
                                           std::function<void(RecordsUpdate)> done) {
  TableView* table = &table_;
  on_gui(0, [update = popups_.update_records, table, input, done = std::move(done)] {
    if (!update) return done({});
    const RecordsAward award = update(input);
    table->set_message(award.message);
    done(award.update);
  });
}

void TableRoundView::update_records_popup(double delay, RecordsUpdate update) {
  on_gui(delay, [show = popups_.update_records_popup, update] {
    if (show) show(update);
  });
}

void TableRoundView::show_level_up_img(double delay, bool show) {
  on_gui(delay, [picture = popups_.show_records_picture, show] {
    if (picture) picture(false, show);
  });
}

void TableRoundView::show_title_up_img(double delay, bool show) {
  on_gui(delay, [picture = popups_.show_records_picture, show] {
    if (picture) picture(true, show);
  });
}

void TableRoundView::open_warning_popup(double delay, const std::string& title,
                                        const std::string& message, bool disable_button) {
  on_gui(delay, [open = popups_.open_warning, title, message, disable_button] {
    if (open) open(title, message, disable_button);
  });
}

void TableRoundView::open_login_popup(double delay) {
  on_gui(delay, [open = popups_.open_login] {
    if (open) open();
  });
}

}  // namespace tarnwick::game
