// The dashboard's frame: the popup, the header (greeting, avatar with its upload button, the
// language and the status line, the divider), the two tabs and the bottom bar.
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/dashboard/keep_alive.h>
#include <tarnwick/dashboard/scrolling_box.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>
#include <uiclock/debounce.h>
#include <widgetry/box_layout.h>
#include <widgetry/custom_divider.h>
#include <widgetry/grid_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_label.h>

#include <algorithm>
#include <cmath>

namespace tarnwick::dashboard {

namespace {

using widgetry::BoxLayout;
using widgetry::Orientation;

// `w` takes `y` of its box's free height, or a tap's height when that is set (a phone): then
// its height is fixed and the others share the rest.
void tap_high(QWidget* w, double x, double y, double least_tap) {
  // Without a least tap height the widget just takes its share y, and the fixed height below is
  // not applied.
  if (least_tap <= 0) return widgetry::set_size_hint(w, x, y);
  widgetry::set_size_hint(w, x, std::nullopt);
  // Keeps the widget's position and width and replaces the height alone. It is rounded up, so 44.2
  // gives 45 pixels and the button never falls under the least height.
  const QRect box = widgetry::box_geometry_of(w);
  widgetry::set_box_geometry_of(
      w, QRect(box.topLeft(), QSize(box.width(), static_cast<int>(std::ceil(least_tap)))));
}

// Runs a handler without arguments on the button's release, at most as often as the debounce time
// allows. The handlers given to it here hold the dashboard weakly, so a late release finds nothing
// to do once the dashboard is gone.
template <class Handler>
void bind(QObject* button, double seconds, Handler handler) {
  uiclock::bind_debounced_once(button, "on_release", uiclock::DebouncedHandler0(handler), seconds);
}

// Makes a button that fills the bar's height and takes size_x of its width. The name becomes the
// object name by which the widget can be found.
widgetry::RoundedButton* bar_button(const settings::PopupLook& look, const QString& text,
                                    double size_x, const char* name) {
  auto* b = settings::themed_button(look, text, size_x, 1.0);
  b->setObjectName(QString::fromLatin1(name));
  // A long caption on a narrow window shrinks, whole.
  b->set_fit_width(true);
  widgetry::set_pos_hint(b, widgetry::CENTERED);
  return b;
}

}  // namespace

void show_message(const DashboardHooks& hooks, const std::string& text) {
  // With no table shown the text is dropped, so callers need not check first.
  if (table::GameScreen* root = settings::shown_root(hooks.shown_table)) root->set_message(text);
}

Dashboard::Dashboard(shell::AppState& state, const DashboardProfile& profile,
                     const std::string& language, const std::string& login_method,
                     DashboardHooks hooks)
    : state_(state),
      profile_(profile),
      language_(language),
      chinese_(language == "CHN"),
      login_method_(login_method),
      hooks_(std::move(hooks)),
      look_(settings::popup_look(state)) {
  // The language the dashboard was opened with overrides the one in the look, so themed widgets
  // agree with the texts chosen through chinese_.
  look_.chinese = chinese_;
  phone_ = state_.facts.device.DEVICE_TYPE == "phone";
  least_tap_ = state_.facts.sizes.MIN_BUTTON_HEIGHT;
}

std::shared_ptr<Dashboard> Dashboard::open(shell::AppState& state, const DashboardProfile& profile,
                                           const std::string& language,
                                           const std::string& login_method,
                                           const DashboardHooks& hooks) {
  // The object must be owned by a shared pointer before build runs, because the button handlers
  // take weak_from_this, which would still be empty inside the constructor.
  auto dashboard = std::make_shared<Dashboard>(state, profile, language, login_method, hooks);
  dashboard->build();
  // Needs the popup that build has just made, and comes before open. From here the popup holds the
  // dashboard, so a caller may drop the returned pointer without ending it.
  keep_alive(dashboard->dashboard_popup_.data(), dashboard);
  dashboard->dashboard_popup_->open();
  return dashboard;
}

void Dashboard::build() {
  // The header, the tabs and the bar are stacked in the order they are added. Their heights are
  // shares of this box, except where tap_high fixes one.
  auto* content = new BoxLayout(Orientation::vertical);
  content->setObjectName(QStringLiteral("dashboard_content"));
  content->set_spacing(look_.spacing);
  content->set_padding(widgetry::Padding::all(look_.spacing));
  build_header(content);
  build_tabs(content);
  build_bar(content);
  // A phone's short landscape window needs most of its width for the four buttons.
  dashboard_popup_ =
      settings::themed_popup(look_, texts::TITLE.q(chinese_), content, phone_ ? 0.85 : 0.5, 0.95);
  dashboard_popup_->setObjectName(QStringLiteral("dashboard_popup"));
}

void Dashboard::build_header(widgetry::Container* content) {
  shell::AppState& app = state_;
  const double scale = table::table_sizes().scale;
  auto* welcome = new widgetry::Label();
  welcome->setObjectName(QStringLiteral("welcome_label"));
  welcome->set_text(QString::fromStdString(texts::HELLO.in(chinese_) + profile_.nick_name + "!"));
  welcome->set_font_size(look_.font_size);
  welcome->set_halign(widgetry::HAlign::left);
  welcome->set_color(look_.bn_text_color);
  // A long nickname is cut to fit the line, so it cannot push the header's other parts out of
  // place.
  welcome->set_shorten(true);
  widgetry::set_size_hint(welcome, 1.0, 0.07);
  content->add_widget(welcome);

  // Two columns, filled in the order of the add_widget calls: the avatar with its button at 0.35
  // of the width, then the language and status labels at 0.65.
  auto* info_box = new widgetry::GridLayout(2);
  info_box->setObjectName(QStringLiteral("info_box"));
  widgetry::set_size_hint(info_box, 1.0, 0.4);
  info_box->set_spacing(0.5 * look_.spacing);

  auto* avatar_box = new BoxLayout(Orientation::vertical);
  widgetry::set_size_hint(avatar_box, 0.35, 1.0);
  avatar_box->set_spacing(0.5 * look_.spacing);
  auto* avatar = new widgetry::RobustImage();
  avatar->setObjectName(QStringLiteral("avatar_img"));
  widgetry::set_size_hint(avatar, 1.0, 0.75);
  avatar->set_fit_mode(widgetry::FitMode::contain);
  // The first default avatar serves twice: as the image's fallback source, and as the entry to
  // show when the settings list no avatar.
  const std::string fallback = shell::avatar_files_default()[0];
  avatar->set_fallback_source(QString::fromStdString((app.facts.avatar_path / fallback).string()));
  avatar->set_nocache(true);
  const shell::Settings settings = app.settings.get();
  // Only the first entry of the list is shown. The emptiness test has to come before the index.
  const std::string entry = settings.avatar_files.empty() ? fallback : settings.avatar_files[0];
  avatar->set_source(
      QString::fromStdString(table::avatar_picture(entry, fallback, app.facts.avatar_path)));
  avatar_box->add_widget(avatar);
  avatar_img_ = avatar;

  // The button's 0.25 and the picture's 0.75 fill the column. On a phone the button's height is
  // fixed instead and the picture takes what is left.
  auto* upload = settings::themed_button(look_, texts::UPLOAD_AVATAR.q(chinese_), 1.0, 0.25);
  tap_high(upload, 1.0, 0.25, least_tap_);
  upload->setObjectName(QStringLiteral("avatar_button"));
  upload->set_fit_width(true);
  avatar_box->add_widget(upload);
  avatar_button_ = upload;
  // A weak pointer, since the button belongs to the popup and must not itself prolong the
  // dashboard's life. Each handler locks it, which also keeps the dashboard alive until the action
  // returns.
  std::weak_ptr<Dashboard> weak = weak_from_this();
  bind(upload, AVATAR_DEBOUNCE, [weak] {
    if (auto self = weak.lock()) self->upload_avatar();
  });
  info_box->add_widget(avatar_box);

  auto* label_box = new BoxLayout(Orientation::vertical);
  widgetry::set_size_hint(label_box, 0.65, 1.0);
  label_box->set_spacing(look_.spacing);
  auto* lang = new widgetry::RoundedLabel(texts::LANGUAGE.q(chinese_));
  lang->setObjectName(QStringLiteral("lang_label"));
  lang->set_font_size(look_.font_size);
  lang->set_halign(widgetry::HAlign::left);
  lang->set_text_color(look_.bn_text_color);
  lang->set_bg_color(look_.button_color);
  widgetry::set_size_hint(lang, 1.0, 0.25);
  label_box->add_widget(lang);
  // Starts without text and is filled by report(). It wraps from the top in a smaller font, as an
  // outcome may run over several lines.
  auto* status = new widgetry::Label();
  status->setObjectName(QStringLiteral("status_label"));
  status->set_font_size(0.8 * look_.font_size);
  status->set_halign(widgetry::HAlign::left);
  status->set_valign(widgetry::VAlign::top);
  status->set_color(look_.bn_text_color);
  status->set_wrap(true);
  widgetry::set_size_hint(status, 1.0, 0.75);
  label_box->add_widget(status);
  status_label_ = status;
  info_box->add_widget(label_box);
  content->add_widget(info_box);

  content->add_widget(
      new widgetry::CustomDivider(widgetry::CustomDivider::DEFAULT_COLOR, widgetry::dp(2 * scale)));
}

void Dashboard::build_tabs(widgetry::Container* content) {
  shell::AppState& app = state_;
  // The tab strip is one and a half lines high but never below a tap's height: a font size of 20
  // gives 30 on a desktop, and 48 on a phone whose least tap height is 48.
  auto* tabs = new widgetry::CustomTabbedPanel(
      {texts::TAB_STATS.q(chinese_), texts::TAB_FRIENDS.q(chinese_)}, look_.font_size,
      std::max(1.5 * look_.font_size, least_tap_));
  tabs->setObjectName(QStringLiteral("custom_tabs"));
  widgetry::set_size_hint(tabs, 1.0, 0.5);
  const widgetry::Rgba& b = look_.button_color;
  // The button colour at 0.4 opacity, so the popup's background shows through behind the tab's
  // content.
  tabs->set_content_background_color({b.r, b.g, b.b, 0.4});

  // The records and the titles are read once, while the dashboard is built; this label is not
  // refreshed afterwards by the code here.
  const auto lines =
      records_lines(app.player_records.get(), app.texts.get().player_level_titles(), chinese_);
  auto* stats = new widgetry::RoundedLabel(QString::fromStdString(stats_text(lines)));
  stats->setObjectName(QStringLiteral("stats_label"));
  stats->set_font_size(look_.font_size);
  stats->set_halign(widgetry::HAlign::left);
  stats->set_text_color(look_.bn_text_color);
  // Shortening is off and wrapping on, so the whole text stays readable and the box below can work
  // out the height it needs.
  stats->set_shorten(false);
  stats->set_wrap(true);
  widgetry::set_size_hint(stats, 1.0, 1.0);
  auto* stats_box = new BoxLayout(Orientation::vertical);
  stats_box->set_padding(widgetry::Padding::all(look_.spacing));
  stats_box->add_widget(stats);
  // A short window (a phone's) scrolls the lines that do not fit.
  const double pad = look_.spacing;
  // The callback gives the height the content needs at a given width. The padding comes off both
  // sides before the text is measured and is added back above and below: at width 400 with a
  // padding of 10 the text wraps at 380 and its height grows by 20.
  tabs->set_tab_content(0, new ScrollingBox(stats_box, [stats, pad](int width) {
                          return wrapped_height(*stats, width - 2 * pad) + 2 * pad;
                        }));

  // Two columns again: the list of features at 0.6 of the width and the three buttons at 0.4.
  auto* friend_box = new widgetry::GridLayout(2);
  friend_box->setObjectName(QStringLiteral("friend_panel_box"));
  friend_box->set_spacing(look_.spacing);
  friend_box->set_padding(widgetry::Padding::all(look_.spacing));
  auto* features = new widgetry::RoundedLabel(texts::FRIEND_FEATURES.q(chinese_));
  features->setObjectName(QStringLiteral("friend_label"));
  features->set_font_size(look_.font_size);
  features->set_halign(widgetry::HAlign::left);
  features->set_text_color(look_.bn_text_color);
  features->set_shorten(false);
  features->set_wrap(true);
  widgetry::set_size_hint(features, 0.6, 1.0);
  friend_box->add_widget(features);

  auto* column = new BoxLayout(Orientation::vertical);
  widgetry::set_size_hint(column, 0.4, 1.0);
  column->set_spacing(look_.spacing);
  std::weak_ptr<Dashboard> weak = weak_from_this();
  // Captures by reference, so it may be used only inside this function. Each call appends to the
  // column, which makes the order of the calls the order of the buttons.
  const auto tab_button = [&](const TwoLanguageText& text, const char* name) {
    auto* button = settings::themed_button(look_, text.q(chinese_), 1.0, 0.3);
    tap_high(button, 1.0, 0.3, least_tap_);
    button->setObjectName(QString::fromLatin1(name));
    button->set_fit_width(true);
    column->add_widget(button);
    return button;
  };
  leaderboard_button_ = tab_button(texts::LEADERBOARD, "btn_leaderboard");
  // This button and the next open the same panel; the flag alone decides whether it is the one
  // around the user.
  bind(leaderboard_button_.data(), FRIENDS_TAB_DEBOUNCE, [weak] {
    if (auto self = weak.lock()) self->open_leaderboard_panel(false);
  });
  around_me_button_ = tab_button(texts::AROUND_ME, "btn_aroundme");
  bind(around_me_button_.data(), FRIENDS_TAB_DEBOUNCE, [weak] {
    if (auto self = weak.lock()) self->open_leaderboard_panel(true);
  });
  auto* friends = tab_button(texts::FRIENDS_PANEL, "btn_friends");
  bind(friends, FRIENDS_TAB_DEBOUNCE, [weak] {
    // The friends panel is built by the application, so the hooks go along, together with this
    // dashboard's popup.
    if (auto self = weak.lock()) initialize_friend_panel(self->state_, self->hooks_, self->popup());
  });
  friend_box->add_widget(column);
  const double spacing = look_.spacing;
  const double least = least_tap_;
  // The lambda copies the spacing and the tap height instead of reading the members, so measuring
  // does not depend on the dashboard object.
  tabs->set_tab_content(1, new ScrollingBox(friend_box, [features, spacing, least](int width) {
                          // The bullets at 0.6 of the width beside three buttons of a tap's height.
                          const double inner = width - 3 * spacing;
                          const double text = wrapped_height(*features, 0.6 * inner);
                          // The taller column decides. At width 430, spacing 10 and tap height 48,
                          // the text wraps at 240, the buttons need 3 * 48 + 2 * 10 = 164, and
                          // with the padding the result is at least 184. On a desktop the tap
                          // height is 0, so the buttons add only their gaps.
                          return std::max(text, 3 * least + 2 * spacing) + 2 * spacing;
                        }));
  content->add_widget(tabs);
}

void Dashboard::build_bar(widgetry::Container* content) {
  auto* bar = new BoxLayout(Orientation::horizontal);
  bar->setObjectName(QStringLiteral("button_close_bar"));
  // A phone's bar takes the full width to leave room for the captions; elsewhere it takes 0.7,
  // centred.
  tap_high(bar, phone_ ? 1.0 : 0.7, 0.1, least_tap_);
  bar->set_spacing(look_.spacing);
  widgetry::set_pos_hint(bar, widgetry::CENTERED);
  const bool ios = state_.facts.PLAT_FORM == "ios";
  std::weak_ptr<Dashboard> weak = weak_from_this();

  auto* feedback = bar_button(look_, texts::FEEDBACK.q(chinese_), 0.3, "button_feedback");
  bind(feedback, BAR_DEBOUNCE, [weak] {
    if (auto self = weak.lock()) self->send_feedback();
  });
  // An account that signs in by "oauth" has no usable password yet, so its button offers to set
  // one instead of changing it. Both captions lead to change_password().
  const TwoLanguageText& password_text =
      login_method_ == "oauth" ? texts::SET_PASSWORD : texts::CHANGE_PASSWORD;
  auto* password = bar_button(look_, password_text.q(chinese_), 0.5, "button_change_pass");
  password_button_ = password;
  bind(password, BAR_DEBOUNCE, [weak] {
    if (auto self = weak.lock()) self->change_password();
  });
  bar->add_widget(feedback);
  bar->add_widget(password);
  // On iOS the bar has no Delete button, so delete_account() is not offered there.
  if (!ios) {
    auto* remove = bar_button(look_, texts::DELETE.q(chinese_), 0.3, "button_delete");
    bind(remove, BAR_DEBOUNCE, [weak] {
      if (auto self = weak.lock()) self->delete_account();
    });
    bar->add_widget(remove);
  }
  auto* close = bar_button(look_, texts::CLOSE.q(chinese_), 0.2, "button_close");
  // Connected directly and not debounced, since closing starts no server call. The locked pointer
  // keeps the dashboard alive while its popup, which holds it, is being dismissed.
  QObject::connect(close, &widgetry::ButtonBase::released, close, [weak] {
    if (auto self = weak.lock()) self->dismiss();
  });
  bar->add_widget(close);
  content->add_widget(bar);
}

// Only builds the row. The caller places the bar in its popup and passes the result to open_form,
// which binds both buttons; until then they do nothing. The caption of the second button is the
// caller's choice, as it may read Cancel or Close.
Dashboard::ConfirmBar Dashboard::confirm_bar(const TwoLanguageText& no_text, double size_y) const {
  auto* bar = new BoxLayout(Orientation::horizontal);
  widgetry::set_size_hint(bar, 0.6, size_y);
  bar->set_spacing(look_.spacing);
  widgetry::set_pos_hint(bar, widgetry::CENTERED);
  auto* yes = settings::themed_button(look_, texts::CONFIRM.q(chinese_), 0.4, 1.0);
  yes->setObjectName(QStringLiteral("button_yes"));
  auto* no = settings::themed_button(look_, no_text.q(chinese_), 0.4, 1.0);
  no->setObjectName(QStringLiteral("button_no"));
  bar->add_widget(yes);
  bar->add_widget(no);
  return {bar, yes, no};
}

void Dashboard::report(const std::string& text) {
  // The label is a guarded pointer and turns null when the popup's widgets are destroyed. An
  // outcome that arrives after that still reaches the table's message line.
  if (status_label_) status_label_->set_text(QString::fromStdString(text));
  show_message(hooks_, text);
}

void Dashboard::dismiss() {
  // Does nothing when the popup is already gone, so a repeated call is harmless.
  if (dashboard_popup_) dashboard_popup_->dismiss();
}

}  // namespace tarnwick::dashboard
