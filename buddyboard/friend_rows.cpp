/*
 * Builds the two kinds of row in the friends panel and keeps their look in step with the entry
 * bound to them. A constructor creates all child widgets and connections once; binding then only
 * stores the entry, sets the texts and refreshes the state, so a row can be bound again to another
 * entry. Presence and style changes go through the same apply methods, which derive the widgets'
 * state from the stored members. Button presses travel the other way, to the controller given at
 * binding, with the ids held at that moment.
 */
#include <buddyboard/friend_rows.h>
#include <buddyboard/panel_texts.h>

#include <widgetry/metrics.h>

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace buddyboard {

namespace {

using widgetry::Label;
using widgetry::RoundedButton;

// A title of level N sits at index N - 1 in both tables, so they must keep the same order and
// length. A list that is too short still compiles: its last entries become null pointers and show
// as empty titles.
constexpr std::array<const char*, TITLE_LEVELS> TITLES_EN = {
    "Novice",    "Beginner",   "Apprentice", "Adept",    "Advanced",  "Expert",      "Master I",
    "Master II", "Master III", "Master IV",  "Master V", "Master VI", "Grand Master"};
constexpr std::array<const char*, TITLE_LEVELS> TITLES_CH = {
    "新手上路",   "初出茅庐",    "小试牛刀",    "渐入佳境",     "资深专家",
    "心领神会",   "炉火纯青 I",  "炉火纯青 II", "炉火纯青 III", "炉火纯青 IV",
    "炉火纯青 V", "炉火纯青 VI", "登峰造极"};

// The height gets no hint and is fixed at 32 dp. Padding of 5 dp above and below leaves 22 dp for
// the children.
void set_up_row(widgetry::BoxLayout& row) {
  row.set_spacing(widgetry::dp(5));
  row.set_padding(widgetry::Padding::all(widgetry::dp(5)));
  widgetry::set_size_hint(&row, 1.0, std::nullopt);
  row.resize(row.width(), static_cast<int>(widgetry::dp(32)));
}

// An empty font name leaves the label's own font in place. The rows pass an empty text here and
// fill it in when they are bound.
Label* text_label(const QString& text, const QString& font_name, double size_x) {
  auto* label = new Label();
  label->set_text(text);
  if (!font_name.isEmpty()) label->set_font_name(font_name);
  label->set_halign(widgetry::HAlign::left);
  label->set_valign(widgetry::VAlign::middle);
  // Any name the server sends ends in "…" inside its own box.
  label->set_shorten(true);
  widgetry::set_size_hint(label, size_x, 1.0);
  return label;
}

Label* mark_label(const char* mark, const QString& font_name) {
  auto* label = new Label();
  label->set_text(QString::fromUtf8(mark));
  if (!font_name.isEmpty()) label->set_font_name(font_name);
  label->set_halign(widgetry::HAlign::center);
  label->set_valign(widgetry::VAlign::middle);
  widgetry::set_size_hint(label, 0.06, 1.0);
  return label;
}

RoundedButton* row_button(const TwoLanguageText& text, bool chinese) {
  auto* button = new RoundedButton(text.q(chinese));
  widgetry::set_size_hint(button, 1.0, 1.0);
  button->set_fit_width(true);
  // A row is only a little taller than its text: the button's usual padding would hide it.
  button->set_padding(widgetry::dp(4), widgetry::dp(1));
  return button;
}

// Hidden children keep their share of the row, so the visible actions stay in their places.
void show_action(QWidget* w, bool shown) {
  w->setVisible(shown);
  w->setEnabled(shown);
}

// Call this only from a paintEvent: Qt does not let a QPainter draw on a widget outside one.
void paint_row_bg(QWidget& row, const widgetry::Rgba& color) {
  QPainter p(&row);
  p.fillRect(row.rect(), widgetry::to_qcolor(color));
}

// Only the text on the label is shortened; the row keeps the full name and hands that to the
// controller.
QString shown_name(const std::string& name) {
  return QString::fromStdString(shown_text(name, NAME_SHOWN_MAX));
}

}  // namespace

// LEVEL_OPEN brings the opening bracket and the last literal closes it. In English, "Ann" at level
// 3 with an address reads "Ann (Level: 3)"; without an address it is just "Ann".
QString friend_row_text(const std::string& nickname, const std::string& email, long long level,
                        bool chinese) {
  QString text = shown_name(nickname);
  if (email.empty()) return text;
  return text + texts::LEVEL_OPEN.q(chinese) + QString::number(level) + QStringLiteral(")");
}

QString host_title(long long level, bool chinese) {
  // Clamping comes before the subtraction and the cast, so the index stays within 0 to 12: level 0
  // gives 0, 13 gives 12 and 99 gives 12. A negative level cast directly would become a huge
  // index.
  const auto index = static_cast<std::size_t>(std::clamp(level, 1LL, TITLE_LEVELS) - 1);
  return QString::fromUtf8(chinese ? TITLES_CH[index] : TITLES_EN[index]);
}

// Creates the actions of all three row kinds, whichever the row will show; apply_visibility later
// picks among them by kind_ and the ids.
FriendRow::FriendRow(const std::string& language, const QString& font_name, QWidget* parent)
    : BoxLayout(widgetry::Orientation::horizontal, parent), chinese_(is_chinese(language)) {
  set_up_row(*this);
  dot = mark_label("●", font_name);
  table = mark_label("■", font_name);
  name_label = text_label({}, font_name, 0.2);
  actions = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  actions->set_spacing(widgetry::dp(6));
  widgetry::set_size_hint(actions, 0.65, 1.0);

  btn_accept = row_button(texts::ACCEPT, chinese_);
  btn_decline = row_button(texts::DECLINE, chinese_);
  btn_cancel = row_button(texts::CANCEL, chinese_);
  btn_unfriend = row_button(texts::UNFRIEND, chinese_);
  box_together = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  widgetry::set_size_hint(box_together, 1.0, 1.0);
  lbl_together = new widgetry::RoundedLabel(texts::PLAY_TOGETHER.q(chinese_));
  widgetry::set_size_hint(lbl_together, 0.7, 1.0);
  lbl_together->set_bg_color({0.45, 0.35, 0.25, 1});
  lbl_together->set_fit_width(true);
  lbl_together->set_padding(widgetry::dp(4), widgetry::dp(1));
  ckb_together = new widgetry::ScalableCheckBox();
  widgetry::set_size_hint(ckb_together, 0.2, 0.8);
  widgetry::set_pos_hint(ckb_together, widgetry::PosHint().with_center_y(0.5));
  box_together->add_widget(lbl_together);
  box_together->add_widget(ckb_together);

  // The row is the context of each connection: they end with it.
  connect(btn_accept, &RoundedButton::released, this, [this] {
    // The handlers read controller_ and the id when the button is released, not when they are
    // connected, so a row that was bound again acts on its present entry. Before the first bind
    // controller_ is null and nothing is called.
    if (controller_ && request_id_) controller_->accept(*request_id_);
  });
  connect(btn_decline, &RoundedButton::released, this, [this] {
    if (controller_ && request_id_) controller_->decline(*request_id_);
  });
  connect(btn_cancel, &RoundedButton::released, this, [this] {
    if (controller_ && request_id_) controller_->cancel(*request_id_);
  });
  connect(btn_unfriend, &RoundedButton::released, this, [this] {
    if (controller_ && user_id_) controller_->unfriend(*user_id_);
  });
  // Runs for ticking and unticking alike, with the new state in `on`. Ticks set by show_selected
  // do not arrive here.
  connect(ckb_together, &widgetry::ScalableCheckBox::active_changed, this, [this](bool on) {
    if (controller_ && user_id_) controller_->together(on, *user_id_, nickname_);
  });

  // The casts give the braced list a single element type; a mix of Label and BoxLayout pointers
  // would not compile.
  for (QWidget* w : {static_cast<QWidget*>(dot), static_cast<QWidget*>(table),
                     static_cast<QWidget*>(name_label), static_cast<QWidget*>(actions)})
    add_widget(w);
  for (QWidget* w : {static_cast<QWidget*>(btn_accept), static_cast<QWidget*>(btn_decline),
                     static_cast<QWidget*>(btn_cancel), static_cast<QWidget*>(btn_unfriend),
                     static_cast<QWidget*>(box_together)})
    actions->add_widget(w);
  // Gives the row a defined state before its first bind, from the members' defaults: a friend row,
  // offline and at no table.
  apply_visibility();
  apply_styles();
}

// Stores the entry but does not refresh the actions or marks. Both callers follow it with
// set_presence, which does; a new caller must too, or the row keeps the buttons of its former
// kind. The controller is a plain pointer the row does not own, so it must stay valid as long as
// the row can call it.
void FriendRow::bind_common(RowController* controller, RowKind kind, const ServerId& user_id,
                            const std::string& nickname, const std::string& email,
                            long long level) {
  controller_ = controller;
  kind_ = kind;
  user_id_ = user_id;
  nickname_ = nickname;
  name_label->set_text(friend_row_text(nickname, email, level, chinese_));
}

void FriendRow::bind_friend(RowController* controller, const FriendEntry& entry) {
  // Drops the id of a request this row may have shown before, so it cannot linger beside a friend.
  request_id_.reset();
  bind_common(controller, RowKind::friend_row, entry.user_id, entry.nickname, entry.email,
              entry.current_level);
  set_presence(entry.online, entry.in_table);
}

// Expects inbox or outbox as the kind; friend_row would bring up the friend's actions instead.
void FriendRow::bind_request(RowController* controller, RowKind kind, const RequestEntry& entry) {
  request_id_ = entry.request_id;
  bind_common(controller, kind, entry.user_id, entry.nickname, entry.email, entry.current_level);
  // A request entry carries no presence, so the marks are reset in case the row last showed a
  // friend. This comes last because the refresh reads the kind and ids set above.
  set_presence(false, false);
}

void FriendRow::set_presence(bool online, bool in_table) {
  online_ = online;
  in_table_ = in_table;
  apply_visibility();
  apply_styles();
}

void FriendRow::show_selected(bool selected) {
  // Holds back the box's signals until the method returns. Without it, a change made by the
  // program would reach the controller as if the user had ticked the box.
  const QSignalBlocker quiet(ckb_together);
  ckb_together->set_active(selected);
}

void FriendRow::set_styles(const RowStyle& style) {
  style_ = style;
  apply_styles();
}

// An action shows only if the row's kind matches and the id it would send is present. An inbox row
// with a request id shows Accept and Decline and hides the other three.
void FriendRow::apply_visibility() {
  show_action(btn_accept, kind_ == RowKind::inbox && request_id_);
  show_action(btn_decline, kind_ == RowKind::inbox && request_id_);
  show_action(btn_cancel, kind_ == RowKind::outbox && request_id_);
  show_action(btn_unfriend, kind_ == RowKind::friend_row && user_id_);
  show_action(box_together, kind_ == RowKind::friend_row && user_id_);
  // A friend at a table cannot be ticked to play together.
  ckb_together->setEnabled(!in_table_);
}

void FriendRow::apply_styles() {
  // Rounded down to a whole size: at the default 14 the marks get 16, while the buttons below use
  // 16.8 as it is.
  const double marks = std::floor(style_.font_sp * 1.2);
  name_label->set_font_size(style_.font_sp);
  name_label->set_color(style_.text_color);
  dot->set_font_size(marks);
  dot->set_color(online_ ? style_.dot_online_color : style_.dot_offline_color);
  table->set_font_size(marks);
  table->set_color(in_table_ ? style_.table_online_color : style_.table_offline_color);
  for (widgetry::Label* w :
       {static_cast<widgetry::Label*>(btn_accept), static_cast<widgetry::Label*>(btn_decline),
        static_cast<widgetry::Label*>(btn_cancel), static_cast<widgetry::Label*>(btn_unfriend),
        static_cast<widgetry::Label*>(lbl_together)})
    w->set_font_size(style_.font_sp * 1.2);
  // The background colour is read only in paintEvent, so a new style needs a repaint to show.
  update();
}

// Fills the background only; Qt paints the child widgets afterwards, on top of it.
void FriendRow::paintEvent(QPaintEvent*) { paint_row_bg(*this, style_.row_bg_color); }

// The width shares add up to one: three labels of 0.2, the empty spacer of 0.05 and the actions at
// 0.35.
TableRow::TableRow(const std::string& language, const QString& font_name, QWidget* parent)
    : BoxLayout(widgetry::Orientation::horizontal, parent), chinese_(is_chinese(language)) {
  set_up_row(*this);
  name_label = text_label({}, font_name, 0.2);
  title_label = text_label({}, font_name, 0.2);
  status_label = text_label({}, font_name, 0.2);
  auto* spacer = new Label();
  widgetry::set_size_hint(spacer, 0.05, 1.0);
  actions = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  actions->set_spacing(widgetry::dp(6));
  widgetry::set_size_hint(actions, 0.35, 1.0);
  btn_join_table = row_button(texts::JOIN_TABLE, chinese_);
  btn_add_friend = row_button(texts::ADD_FRIEND, chinese_);
  connect(btn_join_table, &RoundedButton::released, this, [this] {
    if (controller_) controller_->join_table(table_.table_id);
  });
  connect(btn_add_friend, &RoundedButton::released, this, [this] {
    // The host's id is passed on even when it is empty, with the address beside it, so the
    // controller must cope with either one missing.
    if (controller_) controller_->send_to_host(table_.host_id, table_.host_email);
  });
  for (QWidget* w : {static_cast<QWidget*>(name_label), static_cast<QWidget*>(title_label),
                     static_cast<QWidget*>(status_label), static_cast<QWidget*>(spacer),
                     static_cast<QWidget*>(actions)})
    add_widget(w);
  actions->add_widget(btn_join_table);
  actions->add_widget(btn_add_friend);
  apply_styles();
}

void TableRow::bind_table(RowController* controller, const OpenTable& table) {
  controller_ = controller;
  // The row keeps its own copy, which the button handlers read later, so the caller's table need
  // not outlive this call.
  table_ = table;
  const QString space = QStringLiteral(" ");
  name_label->set_text(texts::TABLE_HOST.q(chinese_) + shown_name(table.host_nickname) + space);
  title_label->set_text(texts::HOST_TITLE.q(chinese_) +
                        host_title(table.host_title_level, chinese_) + space);
  // Any status other than exactly "started" is shown as waiting, including one the panel does not
  // know.
  status_label->set_text(texts::TABLE_STATUS.q(chinese_) +
                         (table.started() ? texts::STARTED : texts::WAITING_TABLE).q(chinese_));
  apply_styles();
}

void TableRow::set_styles(const RowStyle& style) {
  style_ = style;
  apply_styles();
}

// Colours only the three labels; the buttons take just the larger font size. The final update
// repaints the row with the style's background.
void TableRow::apply_styles() {
  for (Label* label : {name_label, title_label, status_label}) {
    label->set_font_size(style_.font_sp);
    label->set_color(style_.text_color);
  }
  btn_join_table->set_font_size(style_.font_sp * 1.2);
  btn_add_friend->set_font_size(style_.font_sp * 1.2);
  update();
}

void TableRow::paintEvent(QPaintEvent*) { paint_row_bg(*this, style_.row_bg_color); }

}  // namespace buddyboard
