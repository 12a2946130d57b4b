/*
 * Builds the friends panel and keeps its list in step with what the friends service answers. A
 * button or a row's callback starts a service call through call(), and its answer sets the
 * information line and, after a successful change, often starts a refresh. A refresh stores its
 * entries in the members, and the row list then asks build_list_row for rows by index, so the
 * members must be filled before set_rows is called. refresh_serial_ ties an answer to the list it
 * was asked from, and closed_ stops work once the panel is done. Heights flow from the bars to the
 * rows, so the bars are fitted first.
 */
#include <buddyboard/friends_panel.h>
#include <buddyboard/panel_logic.h>
#include <buddyboard/panel_texts.h>

#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace buddyboard {

namespace {

// The height hint of 1.0 lets a button fill its bar, while `size_x` is its share of the width. An
// empty font name leaves the button's default font.
widgetry::RoundedButton* panel_button(const TwoLanguageText& text, bool chinese, double size_x,
                                      const QString& font_name) {
  auto* button = new widgetry::RoundedButton(text.q(chinese));
  widgetry::set_size_hint(button, size_x, 1.0);
  if (!font_name.isEmpty()) button->set_font_name(font_name);
  button->set_fit_width(true);
  return button;
}

void debounced(widgetry::RoundedButton* button, std::function<void()> handler) {
  uiclock::bind_debounced_once(button, "on_release", uiclock::DebouncedHandler0(std::move(handler)),
                               0.5);
}

}  // namespace

// The three listings of one refresh, made one after the other on one worker.
struct FriendsPanel::Listing {
  // Each part carries its own result, so one failed listing does not hide the other two. A
  // default-built Listing must also be valid input for fill_list, because call() passes Result{}
  // when the work could not be started.
  buddyline::FriendsListing friends;
  buddyline::RequestListing inbox;
  buddyline::RequestListing outbox;
};

FriendsPanel::FriendsPanel(std::shared_ptr<buddyline::Buddyline> service, PanelHost& host,
                           PanelOptions options, QWidget* parent)
    : BoxLayout(widgetry::Orientation::vertical, parent),
      service_(std::move(service)),
      host_(host),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("friends_panel"));
  set_spacing(widgetry::dp(5));
  set_padding(widgetry::Padding::all(widgetry::dp(5)));
  const bool zh = chinese();
  const QString& font = options_.font_name;

  top_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  top_bar->set_spacing(widgetry::dp(5));
  email_input = new QLineEdit();
  email_input->setObjectName(QStringLiteral("email_input"));
  email_input->setPlaceholderText(texts::EMAIL_HINT.q(zh));
  // The shares of this bar add up to its whole width: 0.4 for the input and 0.2 for each of the
  // three buttons. A further widget needs its share taken from these.
  widgetry::set_size_hint(email_input, 0.4, 1.0);
  btn_send = panel_button(texts::ADD_FRIEND, zh, 0.2, font);
  btn_refer = panel_button(texts::REFER_GAME, zh, 0.2, font);
  btn_refresh = panel_button(texts::REFRESH_LIST, zh, 0.2, font);
  debounced(btn_send, [this] { on_send(); });
  debounced(btn_refer, [this] { refer_friends(); });
  debounced(btn_refresh, [this] { refresh_all(); });
  top_bar->add_widget(email_input);
  top_bar->add_widget(btn_send);
  top_bar->add_widget(btn_refer);
  top_bar->add_widget(btn_refresh);
  add_widget(top_bar);
  // One watcher of the top bar's height, made once: the rows follow it without bindings of
  // their own.
  top_bar->installEventFilter(this);

  info_label = new widgetry::Label();
  info_label->setObjectName(QStringLiteral("info_label"));
  if (!font.isEmpty()) info_label->set_font_name(font);
  info_label->set_halign(widgetry::HAlign::center);
  info_label->set_valign(widgetry::VAlign::middle);
  info_label->set_shorten(true);
  add_widget(info_label);

  list_container = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  list_container->setAutoFillBackground(true);
  row_list = new RowList();
  row_list->setObjectName(QStringLiteral("row_list"));
  row_list->viewport()->setAutoFillBackground(true);
  row_list->set_spacing(static_cast<int>(widgetry::dp(6)));
  list_container->add_widget(row_list);
  add_widget(list_container);

  bottom_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  bottom_bar->set_spacing(widgetry::dp(5));
  // The bar takes half the panel's width, and its buttons split that half as 0.35, 0.35 and 0.3.
  // fit_bars sets the same 0.5 again, so a change of width belongs in both places.
  widgetry::set_size_hint(bottom_bar, 0.5, options_.bottom_bar_ratio);
  widgetry::set_pos_hint(bottom_bar, widgetry::CENTERED);
  btn_create_table = panel_button(texts::CREATE_TABLE, zh, 0.35, font);
  btn_select_table = panel_button(texts::SELECT_TABLE, zh, 0.35, font);
  btn_close = panel_button(texts::CLOSE, zh, 0.3, font);
  debounced(btn_create_table, [this] { create_table(); });
  debounced(btn_select_table, [this] { select_table(); });
  connect(btn_close, &widgetry::RoundedButton::released, this, [this] { close_panel(); });
  bottom_bar->add_widget(btn_create_table);
  bottom_bar->add_widget(btn_select_table);
  bottom_bar->add_widget(btn_close);
  add_widget(bottom_bar);

  uiclock::schedule_once_for(
      this, [this] { refresh_all(); }, 0.1);
  // This must come after the widgets are made, since it goes through the bars, the buttons, the
  // label and the list by their pointers.
  apply_theme();
}

FriendsPanel::~FriendsPanel() { closed_ = true; }

bool FriendsPanel::chinese() const { return is_chinese(options_.language); }

// The closing text and the failures of creating and joining are English only for "ENG".
bool FriendsPanel::chinese_unless_eng() const { return options_.language != "ENG"; }

void FriendsPanel::set_info(const QString& text) { info_label->set_text(text); }

void FriendsPanel::show_waiting() { set_info(texts::WAITING.q(chinese())); }

// The values go in by position, and six of the seven are colours of one type, so a swapped pair
// would not be noticed by the compiler.
RowStyle FriendsPanel::row_style() const {
  return {theme_.font_sp,
          theme_.text_color,
          theme_.row_bg_color,
          theme_.dot_online_color,
          theme_.dot_offline_color,
          theme_.table_online_color,
          theme_.table_offline_color};
}

// Pushes the theme into the fixed widgets and the rows built now; rows built later take the same
// look from row_style in build_list_row. The bars are fitted before the rows because fit_rows
// reads the top bar's height.
void FriendsPanel::apply_theme() {
  update();
  info_label->set_color(theme_.text_color);
  info_label->set_font_size(theme_.font_sp);
  QFont input_font = email_input->font();
  // Adding 0.5 before the cast rounds to the nearest pixel: a size of 14 gives 12.6 + 0.5 = 13.1,
  // so 13. The floor of 1 is there because Qt refuses a pixel size of zero or less.
  input_font.setPixelSize(std::max(1, static_cast<int>(theme_.font_sp * 0.9 + 0.5)));
  email_input->setFont(input_font);
  for (auto* b : {btn_send, btn_refer, btn_refresh, btn_create_table, btn_select_table, btn_close})
    b->set_font_size(theme_.font_sp * 1.2);
  widgetry::set_size_hint(info_label, 1.0, theme_.info_bar_ratio);
  widgetry::set_size_hint(list_container, 1.0, theme_.list_ratio);
  QPalette list_palette = list_container->palette();
  list_palette.setColor(QPalette::Window, widgetry::to_qcolor(theme_.list_bg_color));
  list_container->setPalette(list_palette);
  row_list->viewport()->setPalette(list_palette);
  const RowStyle style = row_style();
  for (FriendRow* row : friend_rows()) row->set_styles(style);
  for (TableRow* row : table_rows()) row->set_styles(style);
  fit_bars();
  fit_rows();
}

void FriendsPanel::fit_bars() {
  // Each bar takes its share of the panel, but no less than a tap's height: then it keeps that
  // height and the list gives up the rest.
  widgetry::set_size_hint(top_bar, 1.0, theme_.top_bar_ratio);
  // The ratios are put back and laid out before measuring. Without that, a bar fixed by an earlier
  // call would still have its fixed height here and would not grow again with a taller panel.
  widgetry::set_size_hint(bottom_bar, 0.5, options_.bottom_bar_ratio);
  do_layout();
  const int least = static_cast<int>(std::ceil(options_.least_tap_height));
  if (least <= 0) return;
  bool fixed = false;
  for (widgetry::BoxLayout* bar : {top_bar, bottom_bar}) {
    // With a least height of 48, a bar laid out at 40 is fixed at 48, while one laid out at 60
    // keeps its ratio.
    if (bar->height() >= least) continue;
    // An empty height hint makes the layout use the box size set on the next line instead of a
    // share. The width hint repeats the bar's usual one.
    widgetry::set_size_hint(bar, bar == top_bar ? 1.0 : 0.5, std::nullopt);
    bar->set_box_size(QSize(bar->width(), least));
    fixed = true;
  }
  if (fixed) do_layout();
}

void FriendsPanel::fit_rows() {
  // 1.2 times the top bar, never less than a row's own height, and room for buttons of a tap's
  // height inside the row's padding, so a short panel (a phone held sideways) still shows the
  // rows' texts whole; the list scrolls instead.
  const double tap_row = options_.least_tap_height > 0
                             ? std::ceil(options_.least_tap_height + 2 * widgetry::dp(5))
                             : 0.0;
  // The largest of three heights wins. With a top bar of 50, a least tap height of 48 and one
  // pixel per dp, the candidates are 32, 60 and 58, so the rows are 60 high.
  const int row_height =
      std::max({static_cast<int>(widgetry::dp(32)), static_cast<int>(top_bar->height() * 1.2),
                static_cast<int>(tap_row)});
  row_list->set_row_height(row_height);
}

// The base class lays the children out first, then fit_bars measures the result. If the top bar
// changes size in this, eventFilter refits the rows.
void FriendsPanel::resizeEvent(QResizeEvent* e) {
  BoxLayout::resizeEvent(e);
  fit_bars();
}

bool FriendsPanel::eventFilter(QObject* watched, QEvent* e) {
  // Only the rows' height is updated here; the event is not swallowed but goes on to the base
  // class.
  if (watched == top_bar && e->type() == QEvent::Resize) fit_rows();
  return BoxLayout::eventFilter(watched, e);
}

// The background is read from the theme at each paint, so the update() in apply_theme is enough to
// show a changed colour.
void FriendsPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), widgetry::to_qcolor(theme_.bg_color));
}

// Friends and requests are both shown by FriendRow, so the result holds request rows too. Table
// rows fail the cast and are left out.
std::vector<FriendRow*> FriendsPanel::friend_rows() const {
  std::vector<FriendRow*> rows;
  for (QWidget* w : row_list->built_rows())
    if (auto* row = qobject_cast<FriendRow*>(w)) rows.push_back(row);
  return rows;
}

std::vector<TableRow*> FriendsPanel::table_rows() const {
  std::vector<TableRow*> rows;
  for (QWidget* w : row_list->built_rows())
    if (auto* row = qobject_cast<TableRow*>(w)) rows.push_back(row);
  return rows;
}

// Maps a list index to the data behind it. With 3 friends and 2 requests, 0 to 2 are friends, 3
// and 4 become requests 0 and 1, and 5 gives null. Rows may be built long after set_rows, so the
// members read here must keep matching the count it was given.
QWidget* FriendsPanel::build_list_row(std::size_t index) {
  const RowStyle style = row_style();
  if (showing_tables_) {
    if (index >= table_available_list_.size()) return nullptr;
    auto* row = new TableRow(options_.language, options_.font_name);
    row->bind_table(this, table_available_list_[index]);
    row->set_styles(style);
    return row;
  }
  if (index < friends_listed_) {
    const FriendEntry& f = friends_shown_[index];
    auto* row = new FriendRow(options_.language, options_.font_name);
    row->bind_friend(this, f);
    // A row is built anew when it comes into view, so its tick is restored from together_list_.
    // The test of user_id comes first because an entry may have none.
    row->show_selected(f.user_id && together_list_.contains(*f.user_id));
    row->set_styles(style);
    return row;
  }
  index -= friends_listed_;
  if (index >= requests_shown_.size()) return nullptr;
  auto* row = new FriendRow(options_.language, options_.font_name);
  row->bind_request(this, requests_shown_[index].first, requests_shown_[index].second);
  row->set_styles(style);
  return row;
}

void FriendsPanel::refresh_all() { refresh_carrying({}); }

// Takes a new number before calling. If refreshes 4 and 5 are both on their way, the answer of 4
// is dropped whichever arrives first. The carried message is kept until the list is filled, since
// call() puts the waiting text over the information line at once.
void FriendsPanel::refresh_carrying(std::string carried_message) {
  const int serial = ++refresh_serial_;
  call(
      [](buddyline::Buddyline& service) {
        // Braces evaluate their parts from left to right, so the three calls run in this order.
        return Listing{service.list_friends(), service.list_inbox(), service.list_outbox()};
      },
      [this, serial, carried = std::move(carried_message)](const Listing& listing) {
        // Only the newest refresh fills the list: an older answer arriving late is stale.
        if (serial == refresh_serial_) fill_list(listing, carried);
      });
}

void FriendsPanel::fill_list(const Listing& listing, const std::string& carried_message) {
  std::vector<std::string> failures;
  // Starts at zero and is raised only by a good listing. After a failed one, friends_shown_,
  // friend_list_, the tables and the ticks keep their last good values, but build_list_row shows
  // no friends.
  friends_listed_ = 0;
  requests_shown_.clear();
  if (listing.friends.ok) {
    friends_shown_ = friend_entries(listing.friends.friends);
    friends_listed_ = friends_shown_.size();
    friend_list_.clear();
    // A friend without a user id still gets a row but is missing from friend_list_, which
    // send_to_host checks against.
    for (const FriendEntry& f : friends_shown_)
      if (f.user_id) friend_list_.push_back(*f.user_id);
    table_available_list_ = open_tables(listing.friends.tables, listing.friends.table_ids);
    together_list_.keep_invitable(friends_shown_);
  } else {
    failures.push_back(
        message_of(listing.friends.error.value_or(Json::object()), texts::FAILED_FRIENDS));
  }
  const std::pair<const buddyline::RequestListing*, RowKind> requests[] = {
      {&listing.inbox, RowKind::inbox}, {&listing.outbox, RowKind::outbox}};
  // Received requests are added before sent ones, and this order is the order of the rows. A
  // failed answer adds its message and lets the loop go on to the other kind.
  for (const auto& [answer, kind] : requests) {
    if (!answer->ok) {
      failures.push_back(
          message_of(answer->error.value_or(Json::object()),
                     kind == RowKind::inbox ? texts::FAILED_INBOX : texts::FAILED_OUTBOX));
      continue;
    }
    for (RequestEntry& r : request_entries(answer->requests, kind))
      requests_shown_.emplace_back(kind, std::move(r));
  }
  // This must change before set_rows, or rows built from here on would be taken from the tables.
  showing_tables_ = false;
  const std::size_t rows = friends_listed_ + requests_shown_.size();
  row_list->set_rows(rows, [this](std::size_t i) { return build_list_row(i); });
  apply_theme();
  // Set last, so that it replaces the waiting text with the failures, the row count and the
  // carried message.
  set_info(refresh_info(failures, static_cast<int>(rows), carried_message, chinese()));
}

// Shows the answer, then lists again if `serial` is still the newest. An action started at number
// 7 refreshes when the number is still 7; if select_table has made it 8, just the information line
// changes.
void FriendsPanel::answer_then_refresh(const buddyline::ActionResult& result, int serial) {
  const std::string message = message_of(result.record, "");
  set_info(info_text(message));
  // The list the action was started from is still shown: it is listed again. After Select
  // Table, the tables stay.
  if (serial == refresh_serial_) refresh_carrying(message);
}

// The id is copied into the work because the call outlives this function. The serial is captured
// now, not when the answer arrives, so that answer_then_refresh can tell whether the list has
// changed in between.
void FriendsPanel::accept(const Json& request_id) {
  call([request_id](buddyline::Buddyline& s) { return s.accept_request(request_id); },
       [this, serial = refresh_serial_](const buddyline::ActionResult& r) {
         answer_then_refresh(r, serial);
       });
}

void FriendsPanel::decline(const Json& request_id) {
  call([request_id](buddyline::Buddyline& s) { return s.decline_request(request_id); },
       [this, serial = refresh_serial_](const buddyline::ActionResult& r) {
         answer_then_refresh(r, serial);
       });
}

void FriendsPanel::cancel(const Json& request_id) {
  call([request_id](buddyline::Buddyline& s) { return s.cancel_request(request_id); },
       [this, serial = refresh_serial_](const buddyline::ActionResult& r) {
         answer_then_refresh(r, serial);
       });
}

// Nothing is removed here: the row and the entry in friend_list_ stay until the following refresh
// brings a listing without them.
void FriendsPanel::unfriend(const Json& user_id) {
  call([user_id](buddyline::Buddyline& s) { return s.unfriend(user_id); },
       [this, serial = refresh_serial_](const buddyline::ActionResult& r) {
         answer_then_refresh(r, serial);
       });
}

// No service call is made: the ticks live in together_list_ until create_table hands them to the
// host.
void FriendsPanel::together(bool ticked, const Json& user_id, const std::string& nickname) {
  if (ticked) {
    together_list_.set(user_id, nickname);
  } else {
    together_list_.remove(user_id);
  }
  set_info(together_info(ticked, nickname, chinese()));
}

// A target holds either an address or the refusal to show, so refused input ends on the
// information line without a call.
void FriendsPanel::on_send() {
  const SendTarget target = typed_send_target(email_input->text().toStdString(), chinese());
  if (!target.address) return set_info(target.refusal);
  send_request(*target.address);
}

// friend_list_ comes from the last good listing and is empty before the first one.
void FriendsPanel::send_to_host(const ServerId& host_id, const std::string& email) {
  const SendTarget target = host_send_target(host_id, email, friend_list_, chinese());
  if (!target.address) return set_info(target.refusal);
  send_request(*target.address);
}

void FriendsPanel::send_request(const std::string& address) {
  call([address](buddyline::Buddyline& s) { return s.send_friend_request(address); },
       [this, address](const buddyline::ActionResult& result) {
         const SendReport report = send_report(result, address, chinese());
         set_info(report.info);
         // No account opens the invite popup, a sent request refreshes the list with the report
         // carried along, and another outcome leaves just the report on the information line.
         if (report.outcome == SendOutcome::no_account) {
           open_invite_popup(this, address, chinese(),
                             {options_.font_name, theme_.font_sp, options_.least_tap_height});
         } else if (report.outcome == SendOutcome::sent) {
           refresh_carrying(report.info.toStdString());
         }
       });
}

void FriendsPanel::refer_friends() {
  const bool zh = chinese();
  open_referral_popup(this, email_input->text().toStdString(), options_.my_nickname, zh,
                      {options_.font_name, theme_.font_sp, options_.least_tap_height},
                      [this, zh](const ReferralMail& mail) {
                        const MailResult result =
                            send_email(mail.to_email, mail.subject, mail.body, options_.mail);
                        // A mail that was handed off leaves the information line as it was.
                        if (result != MailResult::handed_off)
                          set_info(mail_result_text(result, zh));
                      });
}

void FriendsPanel::select_table() {
  // A refresh still on its way would draw the friends over the tables.
  ++refresh_serial_;
  // Must be set before set_rows, because build_list_row chooses between tables and friends by it.
  // The tables are those of the last good listing, so no call is made.
  showing_tables_ = true;
  row_list->set_rows(table_available_list_.size(),
                     [this](std::size_t i) { return build_list_row(i); });
  set_info(texts::TABLES_HEADING.q(chinese()));
  if (table_available_list_.empty()) {
    set_info(texts::NO_TABLES.q(chinese()));
    fit_rows();
    return;
  }
  apply_theme();
}

void FriendsPanel::create_table() {
  if (closed_) return;
  if (together_list_.empty()) return set_info(texts::SELECT_AT_LEAST_ONE.q(chinese()));
  // An empty selection has returned above with the panel still open. From here the order matters:
  // the host gets the selection, closed_ stops late answers and a second press, and remove_panel
  // comes last so that no member is touched after the host has taken the panel off.
  host_.create_table_for(together_list_.to_json());
  closed_ = true;
  host_.remove_panel(*this);
}

void FriendsPanel::join_table(const std::string& table_id) {
  if (closed_) return;
  // The id is a reference that may belong to a row of this panel, so it is used before the panel
  // is removed.
  host_.join_table(table_id);
  closed_ = true;
  host_.remove_panel(*this);
}

void FriendsPanel::close_panel() {
  // The Close button is connected without a debounce, so this test is what makes a second release
  // do nothing.
  if (closed_) return;
  host_.show_message(texts::PANEL_CLOSED.q(chinese_unless_eng()));
  closed_ = true;
  host_.remove_panel(*this);
}

}  // namespace buddyboard
