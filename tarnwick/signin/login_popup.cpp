/*
 * Builds and opens either a sign-out confirmation or a sign-in popup, and runs the requests its
 * buttons start. open_login_popup fills one PopupState, which the button handlers and request
 * callbacks then share through a shared_ptr. A sign-in or registration press checks the inputs,
 * shows a progress message, waits 0.1 seconds and hands the request to the jobs of Signin; the
 * answer callback writes its result to the message label. Widgets are held through QPointer, so an
 * answer that arrives after the popup is gone finds null pointers and changes no widget.
 */
#include <tarnlog/logger.h>
#include <tarnlog/secrets.h>
#include <tarnwick/shell/password_reset_request.h>
#include <tarnwick/signin/account_answers.h>
#include <tarnwick/signin/login_popup.h>
#include <tarnwick/signin/signin_texts.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>
#include <widgetry/custom_divider.h>
#include <widgetry/image_button.h>
#include <widgetry/metrics.h>
#include <widgetry/password_field.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <QLineEdit>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <memory>

namespace tarnwick::signin {

namespace {

using widgetry::BoxLayout;
using widgetry::Orientation;
using widgetry::RoundedButton;

// Copies the four channels by position without rescaling, so both colour types must keep the same
// channel order and range.
widgetry::Rgba rgba(const shell::Rgba& c) { return {c[0], c[1], c[2], c[3]}; }

// What one popup's handlers share; made fresh with every popup.
struct PopupState {
  // Not owned, and dereferenced by the handlers without a check: open_login_popup sets it before a
  // builder runs, and the Signin must outlive the handlers that hold this state.
  Signin* signin = nullptr;
  bool chinese = false;            // the texts, fixed when built
  std::string language;            // `language` when built: the page buttons' argument
  std::string preferred_language;  // the server language of the popup's requests
  double font_size = 16;
  double spacing = 10;
  bool phone = false;    // a phone's short landscape window: larger panels
  shell::Settings look;  // the theme colours when built
  // These become null when Qt destroys the widget. A popup sets its own members only: in the
  // sign-out confirmation the inputs, the label and login_popup stay null.
  QPointer<widgetry::Popup> login_popup;
  QPointer<widgetry::Popup> logout_popup;
  QPointer<QLineEdit> email_input;
  QPointer<widgetry::PasswordField> pass_input;
  QPointer<widgetry::RoundedLabel> msg_label;

  // The interface language of the moment, for the handlers' own texts.
  bool chinese_now() const { return signin->chinese(); }
  // Drops the text when the label no longer exists, which is how a late answer to a closed popup
  // ends.
  void show(const std::string& text) const {
    if (msg_label) msg_label->set_text(QString::fromStdString(text));
  }
  // Both inputs go through strip here, so the checks and the request work on the same text. A
  // destroyed field reads as an empty string, which then fails the input checks instead of
  // crashing.
  std::string email() const { return email_input ? strip(email_input->text().toStdString()) : ""; }
  std::string password() const { return pass_input ? strip(pass_input->text().toStdString()) : ""; }
};
using State = std::shared_ptr<PopupState>;

// The text and colours come from the snapshot in the state, so a popup keeps one language and
// theme even if the settings change while it is open. The button takes x_hint of its row's width
// and the full height.
RoundedButton* text_button(const State& st, const TwoLanguageText& text, double x_hint) {
  auto* b = new RoundedButton(QString::fromStdString(text.in(st->chinese)));
  b->set_font_size(st->font_size);
  b->set_bg_color(rgba(st->look.button_color));
  b->set_text_color(rgba(st->look.bn_text_color));
  widgetry::set_size_hint(b, x_hint, 1.0);
  widgetry::set_pos_hint(b, widgetry::CENTERED);
  return b;
}

// y_hint is the row's share of the column's height; the shares of one popup's rows are chosen
// together, so changing one means rebalancing the others.
BoxLayout* row(const State& st, double x_hint, double y_hint, bool centred = true) {
  auto* bar = new BoxLayout(Orientation::horizontal);
  bar->set_spacing(st->spacing);
  widgetry::set_size_hint(bar, x_hint, y_hint);
  if (centred) widgetry::set_pos_hint(bar, widgetry::CENTERED);
  return bar;
}

// The popup deletes itself after it is dismissed, so callers must not delete it and should keep it
// in a QPointer.
widgetry::Popup* make_popup(const State& st, const TwoLanguageText& title, QWidget* content) {
  auto* popup = new widgetry::Popup;
  popup->set_title(QString::fromStdString(title.in(st->chinese)));
  popup->set_title_color(rgba(st->look.window_text_color));
  popup->set_background_color(rgba(st->look.background_color));
  popup->set_title_font(QString::fromLatin1(widgetry::DEFAULT_FONT_FAMILY));
  popup->set_title_size(st->font_size);
  popup->set_title_align(widgetry::HAlign::center);
  popup->set_content(content);
  // deleteLater waits for the event loop, so a button handler that dismisses the popup can still
  // finish while its button exists.
  QObject::connect(popup, &widgetry::Popup::dismissed, popup, &QObject::deleteLater);
  return popup;
}

// Counts code points, not bytes or UTF-16 units: a two-character Chinese password is 6 bytes in
// UTF-8 but counts as 2, and an emoji outside the basic plane is two UTF-16 units but counts as 1.
bool password_long_enough(const std::string& password) {
  return static_cast<std::size_t>(QString::fromStdString(password).toUcs4().size()) >=
         MIN_PASSWORD_LENGTH;
}

// The checks both buttons share; false (with the message shown) when an input fails.
bool inputs_pass(const State& st, const std::string& email, const std::string& password) {
  // The address is checked first, so when both inputs are bad the user sees the address message
  // and meets the password message on the next try.
  if (!is_valid_email(email)) {
    st->show(texts::INVALID_EMAIL.in(st->chinese_now()));
    return false;
  }
  if (!password_long_enough(password)) {
    st->show(texts::SHORT_PASSWORD.in(st->chinese_now()));
    return false;
  }
  return true;
}

// Runs after the delay set by on_login. The request callable gets its own copies of the values, so
// it touches neither the widgets nor the popup state; the answer callable does the showing.
void start_login(const State& st, const std::string& email, const std::string& password) {
  Signin& signin = *st->signin;
  shell::AppState& app = signin.state();
  const std::string language = st->preferred_language;
  const std::string install_id = app.facts.INSTALL_ID;
  // Shared by both callables, so the secret stays held from before the request until the answer
  // has been handled and the last of them is destroyed.
  const auto held = std::make_shared<const tarnlog::HeldSecret>(password);
  signin.jobs().run_for<backendlink::ApiResponse>(
      [&app, email, password, language, install_id, held] {
        // Without a client the offline response takes the same path as a server answer, so the
        // callback below needs no separate case for it.
        if (!app.api_client) return backendlink::make_offline_response();
        return app.api_client->login(email, password, language, install_id);
      },
      [st, held](backendlink::ApiResponse response) {
        // An answer that is an array, a number or null is replaced by an empty object, so the
        // member lookups below work on an object whatever was sent.
        const Json answer = response.json().is_object() ? Json(response.json()) : Json::object();
        if (const auto error = sign_in_error_text(answer)) {
          st->show(*error);
          return;
        }
        st->show(text_member(answer, "message"));
        // An answer without a token starts no session: its message stays visible and the popup
        // stays open.
        if (text_member(answer, "access_token").empty()) return;
        // The popup closes only after the session start reports success. On failure it stays open
        // with a message, so the user can try again.
        st->signin->on_login_success(answer, [st](bool signed_in) {
          if (signed_in) {
            if (st->login_popup) st->login_popup->dismiss();
          } else {
            st->show(texts::SESSION_FAILED.in(st->chinese_now()));
          }
        });
      });
}

// Reads the fields once and passes the copies on, so text typed during the delay does not change
// what was checked.
void on_login(const State& st) {
  const std::string email = st->email();
  const std::string password = st->password();
  if (!inputs_pass(st, email, password)) return;
  st->show(texts::SIGNING_IN.in(st->chinese_now()));
  // The short delay returns to the event loop first, which lets the progress message be painted
  // before the request starts.
  uiclock::schedule_once_for(
      st->signin, [st, email, password] { start_login(st, email, password); }, 0.1);
}

// Registration does not sign the user in: the outcome text is shown and the popup stays open in
// both cases.
void start_register(const State& st, const std::string& email, const std::string& password,
                    const std::string& nickname) {
  Signin& signin = *st->signin;
  shell::AppState& app = signin.state();
  const std::string language = st->preferred_language;
  // The answer may quote the password: it stays masked until the answer has been logged.
  const auto held = std::make_shared<const tarnlog::HeldSecret>(password);
  signin.jobs().run_for<backendlink::ApiResponse>(
      [&app, email, password, nickname, language, held] {
        if (!app.api_client) return backendlink::make_offline_response();
        return app.api_client->register_account(email, password, nickname, language);
      },
      [st, held](backendlink::ApiResponse response) {
        // The outcome is worked out from the status code and the body together, and its one text
        // serves both the label and the log.
        const RegistrationOutcome outcome =
            registration_outcome(response.status_code, response.json(), st->chinese_now());
        st->show(outcome.text);
        if (outcome.failed) {
          TARN_LOG_WARN("{}", outcome.text);
        } else if (st->signin->hooks().enable_warning_ok) {
          // The hook is optional and runs on success only; calling an empty std::function would
          // throw, hence the test.
          st->signin->hooks().enable_warning_ok();
        }
      });
}

void on_register(const State& st) {
  const std::string email = st->email();
  const std::string password = st->password();
  if (!inputs_pass(st, email, password)) return;
  // Worked out before the delay, from the settings and the address as they are at the press, so
  // the request uses what the user saw.
  const std::string nickname =
      registration_nickname(st->signin->state().settings.get().params.record(), email);
  st->show(texts::REGISTERING.in(st->chinese_now()));
  uiclock::schedule_once_for(
      st->signin,
      [st, email, password, nickname] { start_register(st, email, password, nickname); }, 0.1);
}

// Needs the address alone, so the password is not checked, and the job starts at once without the
// delay of the other two requests.
void on_forgot(const State& st) {
  const std::string email = st->email();
  if (!is_valid_email(email)) {
    st->show(texts::RESET_INVALID_EMAIL.in(st->chinese_now()));
    return;
  }
  st->show(texts::RESET_SENDING.in(st->chinese_now()));
  shell::AppState& app = st->signin->state();
  const std::string site = app.facts.endpoints.SITE_BASE_URL;
  const std::string language = st->preferred_language;
  st->signin->jobs().run_for<bool>(
      [&app, site, email, language] {
        // Every outcome other than sent becomes false, so the user gets the same failure text
        // whatever the cause.
        return shell::request_password_reset(app.send, site, email, language) ==
               shell::ResetOutcome::sent;
      },
      [st](bool sent) {
        st->show((sent ? texts::RESET_REQUESTED : texts::RESET_FAILED).in(st->chinese_now()));
      });
}

// Uses the language it is given, not chinese_now(), so the message and the page agree. With "CHN"
// and "/how" the address opened is the site followed by "/how?lang=zh-hans"; another language
// gives "lang=en". The message shows the address without the query.
void open_page(const State& st, const char* path, const std::string& language) {
  const bool chinese = language == "CHN";
  const std::string site = st->signin->state().facts.endpoints.SITE_BASE_URL;
  st->show(texts::OPENING_PAGE.in(chinese) + site + path);
  st->signin->open_url(site + path + "?lang=" + (chinese ? "zh-hans" : "en"));
  if (st->login_popup) st->login_popup->dismiss();
}

// The handlers passed in hold the shared state by value, so it stays alive after the builder
// function has returned.
template <class Handler>
void bind(QObject* button, double seconds, Handler handler) {
  uiclock::bind_debounced_once(button, "on_release", uiclock::DebouncedHandler0(handler), seconds);
}

// Copies the QPointer when called, so the popup must already be stored in the state: a copy taken
// earlier would stay null and the button would do nothing.
void dismiss_on_release(widgetry::ButtonBase* button, const QPointer<widgetry::Popup>& popup) {
  QObject::connect(button, &widgetry::ButtonBase::released, button, [popup] {
    if (popup) popup->dismiss();
  });
}

// The question and the button row take half the height each. The popup is stored in the state
// before the buttons are connected, as dismiss_on_release requires.
widgetry::Popup* build_logout_popup(const State& st) {
  auto* content = new BoxLayout(Orientation::vertical);
  content->set_spacing(st->spacing);
  content->set_padding(widgetry::Padding::all(st->spacing));

  auto* label =
      new widgetry::RoundedLabel(QString::fromStdString(texts::LOGOUT_QUESTION.in(st->chinese)));
  label->setObjectName("logout_label");
  label->set_font_size(st->font_size);
  label->set_text_color(rgba(st->look.bn_text_color));
  label->set_wrap(true);
  widgetry::set_size_hint(label, 1.0, 0.5);
  content->add_widget(label);

  auto* bar = row(st, 0.6, 0.5);
  bar->set_padding(widgetry::Padding::all(st->spacing));
  auto* yes = text_button(st, texts::YES, 0.4);
  yes->setObjectName("button_yes");
  auto* no = text_button(st, texts::NO, 0.4);
  no->setObjectName("button_no");
  bar->add_widget(yes);
  bar->add_widget(no);
  content->add_widget(bar);

  auto* popup = make_popup(st, texts::LOGOUT_TITLE, content);
  if (st->phone) {
    popup->set_size_hint(0.6, 0.7);
  } else {
    popup->set_size_hint(0.4, 0.4);
  }
  st->logout_popup = popup;
  // Signs out first and dismisses afterwards; the pointer is tested because the popup may be gone
  // by the time on_logout_success returns.
  bind(yes, LOGOUT_DEBOUNCE, [st] {
    st->signin->on_logout_success(false);
    if (st->logout_popup) st->logout_popup->dismiss();
  });
  dismiss_on_release(no, st->logout_popup);
  return popup;
}

// Makes the rows from top to bottom, then the popup, then stores the widgets in the state and
// connects the buttons. The height shares of the rows are 0.2 + 0.3 + 0.17 + 0.15 + 0.18 = 1.0;
// the divider brings its own thickness instead of a share.
widgetry::Popup* build_login_popup(const State& st) {
  auto* content = new BoxLayout(Orientation::vertical);
  content->set_spacing(st->spacing);
  content->set_padding(widgetry::Padding::all(st->spacing));
  const double input_font = 0.9 * st->font_size;

  auto* email_bar = row(st, 1.0, 0.2);
  auto* email = new QLineEdit;
  // A hint, not a value: an untouched field is empty, not an address "email".
  email->setPlaceholderText(QString::fromStdString(texts::EMAIL_PLACEHOLDER.in(st->chinese)));
  email->setObjectName("email_input");
  QFont font = email->font();
  // Rounds to the nearest whole pixel, for example 0.9 * 16 = 14.4 gives 14 and 0.9 * 17 = 15.3
  // gives 15. The lower bound of 1 is there because Qt rejects a pixel size of zero or less.
  font.setPixelSize(std::max(1, static_cast<int>(input_font + 0.5)));
  email->setFont(font);
  widgetry::set_size_hint(email, 0.4, 1.0);
  auto* password = new widgetry::PasswordField(input_font);
  password->setObjectName("pass_input");
  widgetry::set_size_hint(password, 0.4, 1.0);
  auto* login = text_button(st, texts::LOGIN, 0.2);
  login->setObjectName("button_login");
  email_bar->add_widget(email);
  email_bar->add_widget(password);
  email_bar->add_widget(login);
  content->add_widget(email_bar);

  auto* msg =
      new widgetry::RoundedLabel(QString::fromStdString(texts::FIRST_MESSAGE.in(st->chinese)));
  msg->setObjectName("msg_label");
  // Two lines of the message must fit whole: a smaller font and a taller row than the buttons'.
  msg->set_font_size(0.8 * st->font_size);
  msg->set_text_color(rgba(st->look.bn_text_color));
  msg->set_wrap(true);
  widgetry::set_size_hint(msg, 0.9, 0.3);
  widgetry::set_pos_hint(msg, widgetry::CENTERED);
  content->add_widget(msg);

  auto* signin_bar = row(st, 0.5, 0.17);
  auto* reg = text_button(st, texts::REGISTER, 0.4);
  reg->setObjectName("button_reg");
  // Clears the centring that text_button set, so this button is placed by the row itself.
  widgetry::set_pos_hint(reg, widgetry::PosHint());
  auto* google = new widgetry::ImageButton;
  google->setObjectName("button_Google");
  const auto image = st->signin->state().facts.img_path / texts::GOOGLE_IMAGE.in(st->chinese);
  std::error_code missing;
  // The overload with an error code does not throw, so a missing or unreadable image costs a
  // warning and a button without a picture, not the whole popup.
  if (std::filesystem::is_regular_file(image, missing)) {
    google->set_source(QString::fromStdString(image.string()));
  } else {
    TARN_LOG_WARN("The Google sign-in image is missing: {}", texts::GOOGLE_IMAGE.in(st->chinese));
  }
  google->set_fit_mode(widgetry::FitMode::fill);
  widgetry::set_size_hint(google, 0.4, 1.0);
  signin_bar->add_widget(reg);
  signin_bar->add_widget(google);
  content->add_widget(signin_bar);

  auto* forgot_bar = row(st, 0.6, 0.15);
  auto* forgot = text_button(st, texts::FORGOT, 0.4);
  forgot->setObjectName("button_forgot");
  forgot_bar->add_widget(forgot);
  content->add_widget(forgot_bar);

  // The hook may be unset, in which case the divider is drawn at scale 1, 2 dp thick.
  const double scale = st->signin->hooks().scale ? st->signin->hooks().scale() : 1.0;
  content->add_widget(
      new widgetry::CustomDivider(widgetry::CustomDivider::DEFAULT_COLOR, widgetry::dp(2 * scale)));

  auto* button_bar = row(st, 0.9, 0.18);
  auto* how = text_button(st, texts::HOW, 0.4);
  how->setObjectName("button_how");
  auto* terms = text_button(st, texts::TERMS, 0.4);
  terms->setObjectName("button_terms");
  auto* close = text_button(st, texts::CLOSE, 0.2);
  close->setObjectName("button_close");
  button_bar->add_widget(how);
  button_bar->add_widget(terms);
  button_bar->add_widget(close);
  content->add_widget(button_bar);

  auto* popup = make_popup(st, texts::LOGIN_TITLE, content);
  // The size hints are shares of the window: 80% by 92% on a phone, 60% by 60% elsewhere.
  if (st->phone) {
    popup->set_size_hint(0.8, 0.92);
  } else {
    popup->set_size_hint(0.6, 0.6);
    popup->set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.65));
  }
  // Must come before the connections below: dismiss_on_release copies login_popup at once, and the
  // other handlers read these members when they run.
  st->login_popup = popup;
  st->email_input = email;
  st->pass_input = password;
  st->msg_label = msg;

  bind(login, SIGN_IN_DEBOUNCE, [st] { on_login(st); });
  bind(reg, SIGN_IN_DEBOUNCE, [st] { on_register(st); });
  // Gives the Google sign-in two callbacks, one for progress texts and one that closes the popup;
  // both go through the guarded pointers, so they may run after the user has closed it.
  bind(google, SIGN_IN_DEBOUNCE, [st] {
    st->signin->on_google_login([st](const std::string& text) { st->show(text); },
                                [st] {
                                  if (st->login_popup) st->login_popup->dismiss();
                                });
  });
  bind(forgot, FORGOT_DEBOUNCE, [st] { on_forgot(st); });
  bind(how, PAGE_DEBOUNCE, [st, language = st->language] { open_page(st, "/how", language); });
  bind(terms, PAGE_DEBOUNCE, [st, language = st->language] { open_page(st, "/terms", language); });
  dismiss_on_release(close, st->login_popup);
  return popup;
}

}  // namespace

// Takes a snapshot of the settings, sizes and hooks before a builder runs, because the builders
// read the finished state. A later settings change shows in the next popup, not in this one. The
// returned pointer dangles once the popup is dismissed and deleted, so a caller that keeps it
// needs a QPointer.
widgetry::Popup* open_login_popup(Signin& signin, QWidget* window) {
  auto st = std::make_shared<PopupState>();
  st->signin = &signin;
  shell::AppState& app = signin.state();
  st->look = app.settings.get();
  st->language = st->look.language;
  // The comparison is exact: a language other than "CHN", an empty one included, gives the English
  // texts.
  st->chinese = st->language == "CHN";
  st->preferred_language = shell::preferred_language_for(st->language);
  const auto& hooks = signin.hooks();
  const double scale = hooks.scale ? hooks.scale() : 1.0;
  // A size from the hook takes precedence and is used as it comes; the scale is not applied to it
  // here. Zero or less from either source is replaced below.
  st->font_size = hooks.font_size ? hooks.font_size() : app.facts.sizes.FONT_SIZE;
  if (st->font_size <= 0) st->font_size = widgetry::sp(16);
  st->spacing = widgetry::dp(app.facts.sizes.SPACING_SIZE * scale);
  st->phone = app.facts.device.DEVICE_TYPE == "phone";

  widgetry::Popup* popup =
      app.session.get().IS_LOGGED_IN ? build_logout_popup(st) : build_login_popup(st);
  popup->open(window);
  return popup;
}

}  // namespace tarnwick::signin
