/*
 * Shows a round's result in a popup assembled from two kinds of widgets: captions, grids and a
 * button made for that popup, and value widgets lent by the table screen. RecordsPopups::open
 * closes the popup before it, moves the lent widgets into new grids and arranges the dismissal;
 * clear_popup_content then parks them on their table and deletes the rest. The lent widgets are
 * the shared state: update_records_popup and show_picture reach them through lend_records, whether
 * they sit on the table or in a popup. A lent widget must leave the popup before the popup is
 * destroyed.
 */
#include <tarnwick/dashboard/player_levels.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/settings/settings_hooks.h>

#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>
#include <tarnwick/table/theme_rgba.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/float_layout.h>
#include <widgetry/label.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace tarnwick::dashboard {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The settings and scaled sizes, read once per popup so that its widgets agree even if a setting
// changes while it is being built.
struct Look {
  shell::Settings settings;
  double font_size = 0;
  double spacing = 0;
  double half_spacing = 0;
};

Look look(shell::AppState& app) {
  const auto& sizes = table::table_sizes();
  Look l;
  l.settings = app.settings.get();
  l.font_size = sizes.font_size;
  l.spacing = widgetry::dp(app.facts.sizes.SPACING_SIZE * sizes.scale);
  // The factor 0.5 is applied before the conversion by dp, not to the converted spacing.
  l.half_spacing = widgetry::dp(0.5 * app.facts.sizes.SPACING_SIZE * sizes.scale);
  return l;
}

// The label belongs to the popup: empty_container finds that the table does not lend it and
// deletes it on dismissal.
widgetry::RoundedLabel* caption(const QString& text, double size_x, const Look& l) {
  auto* label = new widgetry::RoundedLabel(text);
  label->set_font_size(l.font_size);
  // A caption too long for its cell (a narrow window, another language) shrinks, whole.
  label->set_fit_width(true);
  label->set_shorten(false);
  widgetry::set_size_hint(label, size_x, 1.0);
  label->set_text_color(table::rgba_of(l.settings.bn_text_color));
  label->set_bg_color(table::rgba_of(l.settings.button_color));
  return label;
}

// Fills a lent label. Colours, hint and font are set again at each opening, because the label
// outlives the popup and the settings may have changed since the last round.
void show_value(widgetry::RoundedLabel* label, const QString& text, double size_x, const Look& l) {
  label->set_text(text);
  label->set_bg_color(table::rgba_of(l.settings.button_color));
  label->set_text_color(table::rgba_of(l.settings.window_text_color));
  widgetry::set_size_hint(label, size_x, 1.0);
  label->set_font_size(l.font_size);
}

// Places a widget of the table in the popup; parked on its table it is left out of layouts.
void borrow(widgetry::Container* box, QWidget* widget) {
  widgetry::Container::set_unmanaged(widget, false);
  box->add_widget(widget);
}

// Empties a container of the popup: a borrowed widget goes back to its table, the popup's own
// widgets are deleted.
void empty_container(widgetry::Container* box, table::GameScreen* lender) {
  for (QWidget* child : box->managed_children()) {
    box->remove_widget(child);
    // Without a lender no child can be given back, so each one is treated as the popup's own and
    // deleted.
    if (lender != nullptr && lender->lends(child)) {
      lender->park(child);
    } else {
      // Deferred to the event loop, because the Close button may be among these children while its
      // own released signal is still being delivered.
      child->deleteLater();
    }
  }
}

QString number(int n) { return QString::number(n); }

// A grid of the popup across its whole width, its bottom edge at `y`.
widgetry::GridLayout* grid(const char* name, int cols, double size_y, double y, double spacing,
                           double padding) {
  auto* g = new widgetry::GridLayout(cols);
  g->setObjectName(QString::fromLatin1(name));
  widgetry::set_size_hint(g, 1.0, size_y);
  widgetry::set_pos_hint(g, widgetry::PosHint().with_y(y).with_center_x(0.5));
  g->set_spacing(spacing);
  g->set_padding(widgetry::Padding::all(padding));
  return g;
}

}  // namespace

void RecordsPopups::after_closed(std::function<void()> then) const {
  RecordsPopup* open = last();
  // A popup that is dismissed but not yet deleted counts as closed here, so `then` does not wait
  // for a signal that has already gone out.
  if (open == nullptr || !open->is_open()) return then();
  // The popup is also the context of the connection: if it is destroyed without being dismissed,
  // `then` is dropped and does not run.
  QObject::connect(
      open, &widgetry::Popup::dismissed, open, [then = std::move(then)] { then(); },
      Qt::SingleShotConnection);
}

RecordsPopup* RecordsPopups::open(shell::AppState& app, table::GameScreen* t,
                                  bool is_in_winning_team, const std::string& language) {
  // This comes before the null check, so a call without a table still closes the popup of the
  // earlier round. It must also come before the borrowing below, since a lent widget can sit in
  // one popup at a time.
  if (RecordsPopup* previous = last(); previous != nullptr && previous->is_open())
    previous->dismiss();
  if (t == nullptr) return nullptr;
  // Any language other than "CHN" gets the English texts.
  const bool chinese = language == "CHN";
  const auto zh_en = [chinese](const char* zh, const char* en) {
    return QString::fromUtf8(chinese ? zh : en);
  };
  const Look l = look(app);
  // A copy taken at opening. Later changes reach the open popup through update_records_popup,
  // which writes to the same lent widgets.
  const shell::PlayerRecords records = app.player_records.get();
  const table::RecordsWidgets lent = t->lend_records();

  auto* content = new widgetry::FloatLayout();
  content->setObjectName(QStringLiteral("records_content"));
  widgetry::set_size_hint(content, 1.0, 1.0);

  auto* message = new widgetry::Label();
  message->setObjectName(QStringLiteral("congrats_message_label"));
  message->set_text(is_in_winning_team ? zh_en("你赢得本局！", "You won this round!")
                                       : zh_en("你输掉了本局。", "You lost this round."));
  message->set_font_size(l.font_size);
  message->set_halign(widgetry::HAlign::center);
  message->set_color(table::rgba_of(l.settings.window_text_color));
  widgetry::set_size_hint(message, 1.0, 0.1);
  widgetry::set_pos_hint(message, widgetry::PosHint().with_top(1).with_center_x(0.5));
  content->add_widget(message);

  // Adding order is column order here: caption, star, level, bar. Their width hints 0.2 + 0.1 +
  // 0.2 + 0.5 fill the row exactly.
  auto* level_bar = grid("level_bar", 4, 0.18, 0.75, l.spacing, l.spacing);
  level_bar->add_widget(caption(zh_en("等级: ", "Level: "), 0.2, l));
  widgetry::set_size_hint(lent.level_star, 0.1, 1.0);
  borrow(level_bar, lent.level_star);
  show_value(lent.level_value_label, number(records.current_level), 0.2, l);
  borrow(level_bar, lent.level_value_label);
  // The bar ends at base × (level + 1): with a base of 200, level 3 gives 800, so 350 points show
  // as 350 of 800.
  const LevelParams params = level_params(app.game.get().tunables);
  // Experience is a whole number, and shown as one.
  lent.exp_progress_bar->set_max(
      calculate_next_level_exp(records.current_level, params.base_level_exp));
  lent.exp_progress_bar->set_value(records.current_exp);
  widgetry::set_size_hint(lent.exp_progress_bar, 0.5, 1.0);
  borrow(level_bar, lent.exp_progress_bar);
  content->add_widget(level_bar);

  auto* title_bar = grid("title_bar", 3, 0.18, 0.62, l.spacing, l.spacing);
  title_bar->add_widget(caption(zh_en("称号: ", "Title: "), 0.2, l));
  widgetry::set_size_hint(lent.title_belt, 0.2, 1.0);
  borrow(title_bar, lent.title_belt);
  show_value(lent.title_value_label,
             qtext(app.texts.get().level_title(records.current_title_level)), 0.7, l);
  borrow(title_bar, lent.title_value_label);
  content->add_widget(title_bar);

  // The heights meet edge to edge: the Close button spans 0.02 to 0.12, this box 0.12 to 0.62, and
  // the title bar starts at 0.62.
  auto* records_box = grid("records_box", 2, 0.5, 0.12, l.half_spacing, 0);
  const std::pair<QString, std::pair<widgetry::RoundedLabel*, int>> rows[] = {
      {zh_en("总赢牌轮数: ", "Total Winning Rounds: "),
       {lent.win_value_label, records.total_winning_rounds}},
      {zh_en("总输牌轮数: ", "Total Losing Rounds: "),
       {lent.lose_value_label, records.total_losing_rounds}},
      {zh_en("最佳赢牌分数: ", "Best Winning Score: "),
       {lent.best_value_label, records.best_winning_score}},
      {zh_en("最差输牌分数: ", "Worst Losing Score: "),
       {lent.worst_value_label, records.worst_losing_score}},
  };
  // Caption and value must be added in turn, since the two-column grid takes its children in that
  // order.
  for (const auto& [text, value] : rows) {
    records_box->add_widget(caption(text, 0.7, l));
    show_value(value.first, number(value.second), 0.3, l);
    borrow(records_box, value.first);
  }
  // The grid keeps a fifth, empty row.
  for (int blank = 0; blank < 2; ++blank) records_box->add_widget(new widgetry::Widget());
  content->add_widget(records_box);

  auto* close_btn = new widgetry::RoundedButton(zh_en("关闭", "Close"));
  close_btn->setObjectName(QStringLiteral("records_close_button"));
  close_btn->set_font_size(l.font_size);
  widgetry::set_size_hint(close_btn, 0.5, 0.1);
  widgetry::set_pos_hint(close_btn, widgetry::PosHint().with_y(0.02).with_center_x(0.5));
  close_btn->set_text_color(table::rgba_of(l.settings.bn_text_color));
  close_btn->set_bg_color(table::rgba_of(l.settings.button_color));
  content->add_widget(close_btn);

  auto* popup = new RecordsPopup();
  popup->setObjectName(QStringLiteral("records_popup"));
  popup->set_title(is_in_winning_team ? zh_en("恭喜!", "Congratulations!")
                                      : zh_en("很遗憾!", "Oh no!"));
  popup->set_title_color(table::rgba_of(l.settings.window_text_color));
  popup->set_background_color(table::rgba_of(l.settings.background_color));
  popup->set_title_align(widgetry::HAlign::center);
  popup->set_title_size(l.font_size);
  popup->set_content(content);
  popup->set_size_hint(0.35, 0.7);
  // The popup remembers its table and grids for clear_popup_content, so these must be set before
  // anything can dismiss it. They are QPointers and read as null once their object is gone.
  popup->lender = t;
  popup->level_bar = level_bar;
  popup->title_bar = title_bar;
  popup->records_box = records_box;
  last_ = popup;
  // The handlers below hold this guarded pointer, so one that runs after the popup has been
  // deleted does nothing.
  QPointer<RecordsPopup> self(popup);
  QObject::connect(close_btn, &widgetry::RoundedButton::released, popup, [self] {
    if (self) self->dismiss();
  });
  // Gives the lent widgets back on dismissal. Qt deletes child widgets together with their parent,
  // so without this step the table would lose its labels, star, belt and bar with the first popup.
  uiclock::bind_debounced_once(popup, "on_dismiss",
                               uiclock::DebouncedHandler1([self, content](QObject* instance) {
                                 if (self) clear_popup_content(instance, self.data(), content);
                               }),
                               1);
  // The deletion waits for the event loop, so other handlers of `dismissed`, such as those of
  // after_closed, still find the popup alive. After it, last() gives null.
  QObject::connect(popup, &widgetry::Popup::dismissed, popup, &QObject::deleteLater);
  popup->open();
  uiclock::schedule_once_for(
      popup,
      [self] {
        if (self) self->dismiss();
      },
      5.0);
  return popup;
}

// Reads the stored records, so the round must have been applied to app.player_records before this
// call; the two flags come from that award.
void update_records_popup(shell::AppState& app, table::GameScreen* t, bool is_level_up,
                          bool is_title_level_up) {
  if (t == nullptr) return;
  const shell::PlayerRecords records = app.player_records.get();
  const table::RecordsWidgets lent = t->lend_records();
  // The end of the bar is the stored next_level_exp here, whereas open works it out from the level
  // and the tunables.
  lent.exp_progress_bar->set_max(records.next_level_exp);
  lent.exp_progress_bar->set_value(records.current_exp);
  lent.win_value_label->set_text(number(records.total_winning_rounds));
  lent.lose_value_label->set_text(number(records.total_losing_rounds));
  lent.best_value_label->set_text(number(records.best_winning_score));
  lent.worst_value_label->set_text(number(records.worst_losing_score));
  if (is_level_up) {
    lent.level_value_label->set_text(number(records.current_level));
    // This only sets the place inside the popup; show_picture is what puts the picture there. The
    // same holds for the title picture below.
    widgetry::set_pos_hint(lent.level_up_img,
                           widgetry::PosHint().with_center_x(0.4).with_center_y(0.8));
  }
  if (is_title_level_up) {
    const QString title = qtext(app.texts.get().level_title(records.current_title_level));
    // A new title is written in two places, the records widgets and seat 0, so that the table and
    // the popup agree.
    t->set_records_title(title.toStdString());
    t->set_seat(0, {.title = title.toStdString()});
    widgetry::set_pos_hint(lent.title_up_img,
                           widgetry::PosHint().with_center_x(0.5).with_center_y(0.6));
    lent.title_belt->set_source(qtext(
        (app.facts.img_path / table::title_belt_file_name(records.current_title_level)).string()));
  }
}

void clear_popup_content(QObject* /*instance*/, RecordsPopup* popup, QWidget* content) {
  // Null as well when the table was destroyed while the popup was open.
  table::GameScreen* lender = popup != nullptr ? popup->lender.data() : nullptr;
  if (popup != nullptr) {
    // The grids are emptied before `content`, their parent. In the other order the grids would be
    // marked for deletion with the lent widgets still inside them.
    for (widgetry::GridLayout* grid :
         {popup->records_box.data(), popup->level_bar.data(), popup->title_bar.data()}) {
      if (grid != nullptr) empty_container(grid, lender);
    }
  }
  // Takes care of what sits directly in the content: the message, the button, the emptied grids,
  // and a level-up or title-up picture that show_picture added, which goes back to the table.
  if (auto* box = dynamic_cast<widgetry::Container*>(content)) empty_container(box, lender);
}

void RecordsPopups::show_picture(table::GameScreen* table, bool title_up, bool show) const {
  RecordsPopup* popup = last();
  // The popup's own lender wins over `table`, because the picture to move is the one that belongs
  // to the popup's other widgets.
  table::GameScreen* t = popup != nullptr && popup->lender ? popup->lender.data() : table;
  if (t == nullptr) return;
  const table::RecordsWidgets lent = t->lend_records();
  QWidget* picture = title_up ? static_cast<QWidget*>(lent.title_up_img) : lent.level_up_img;
  if (picture == nullptr) return;
  auto* holder = dynamic_cast<widgetry::Container*>(picture->parentWidget());
  if (!show) {
    // A picture already on its table stays as it is, so hiding twice does no more than hiding
    // once.
    if (holder != nullptr && picture->parentWidget() != t) {
      holder->remove_widget(picture);
      t->park(picture);
    }
    return;
  }
  auto* content = popup != nullptr ? dynamic_cast<widgetry::Container*>(popup->content()) : nullptr;
  // With no popup to hold it the picture stays where it is, and showing it twice does not add it
  // twice.
  if (content == nullptr || holder == content) return;
  if (holder != nullptr) holder->remove_widget(picture);
  borrow(content, picture);
}

}  // namespace tarnwick::dashboard
