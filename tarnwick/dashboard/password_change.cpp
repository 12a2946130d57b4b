// The password button: the change form for an account with a password, the set-password e-mail
// for one without. Both requests run on a worker with a time-out; the form says that it waits
// and shows a refusal in its error line.
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/set_password_link.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/password_field.h>
#include <widgetry/rounded_label.h>

namespace tarnwick::dashboard {

// Shared by the form's handler and the callback of a running request. The QPointers do not own the
// widgets and turn null when these are deleted, so an answer that arrives after the form has
// closed finds null rather than a dangling pointer.
struct PasswordForm {
  QPointer<widgetry::Popup> popup;
  QPointer<widgetry::PasswordField> current;
  QPointer<widgetry::PasswordField> new_password;
  QPointer<widgetry::PasswordField> confirm;
  QPointer<widgetry::Label> error_label;
  QPointer<widgetry::RoundedButton> confirm_button;
};

namespace {

constexpr widgetry::Rgba ERROR_RED{1, 0, 0, 1};

// The sign-out, whose last word on the message line is `closing_text`.
void sign_out(const DashboardHooks& hooks, const std::string& closing_text) {
  // With no hook set, nothing happens here; callers put their message on the line themselves as
  // well.
  if (hooks.sign_out) hooks.sign_out(false, closing_text);
}

}  // namespace

// An "oauth" login goes to the e-mail link, with the dashboard left open. Other logins get the
// form, which takes the dashboard's place; its confirm button leads to on_pass_change.
void Dashboard::change_password() {
  TARN_LOG_INFO("Changing password for : {}", profile_.user_email.value_or(""));
  if (login_method_ == "oauth") {
    send_set_password_link();
    return;
  }
  dismiss();
  auto form = std::make_shared<PasswordForm>();
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look_.spacing);
  content->set_padding(widgetry::Padding::all(look_.spacing));
  auto* grid = new widgetry::GridLayout(2);
  // The heights of the content add up to one: 0.7 for the grid, 0.1 for the error line and 0.2 for
  // the buttons.
  widgetry::set_size_hint(grid, 1.0, 0.7);
  grid->set_spacing(look_.spacing);
  // Adds a caption and then its field. The grid has two columns, so this order puts them side by
  // side, at 0.25 and 0.75 of the width; the order of the three calls below is the order of the
  // rows.
  const auto row = [&](const TwoLanguageText& caption, const char* name) {
    auto* label = new widgetry::RoundedLabel(caption.q(chinese_));
    label->set_font_size(look_.font_size);
    label->set_halign(widgetry::HAlign::left);
    label->set_text_color(look_.bn_text_color);
    label->set_bg_color(look_.button_color);
    label->set_fit_width(true);
    widgetry::set_size_hint(label, 0.25, 0.2);
    grid->add_widget(label);
    auto* input = new widgetry::PasswordField(look_.font_size);
    input->setObjectName(QString::fromLatin1(name));
    widgetry::set_size_hint(input, 0.75, 0.2);
    grid->add_widget(input);
    return input;
  };
  form->current = row(texts::CURRENT, "current_pass_input");
  form->new_password = row(texts::NEW, "new_pass_input");
  form->confirm = row(texts::CONFIRM_PASSWORD, "confirm_pass_input");
  content->add_widget(grid);

  // Starts empty. Besides refusals it shows the waiting text, in the same red.
  auto* error = new widgetry::Label();
  error->setObjectName(QStringLiteral("error_label"));
  error->set_font_size(0.8 * look_.font_size);
  error->set_color(ERROR_RED);
  error->set_halign(widgetry::HAlign::center);
  error->set_wrap(true);
  widgetry::set_size_hint(error, 1.0, 0.1);
  content->add_widget(error);
  form->error_label = error;

  const ConfirmBar buttons = confirm_bar(texts::CLOSE, 0.2);
  content->add_widget(buttons.bar);
  form->confirm_button = buttons.yes;

  auto* popup = settings::themed_popup(look_, texts::CHANGE_PASSWORD.q(chinese_), content,
                                       phone_ ? 0.8 : 0.5, phone_ ? 0.95 : 0.5);
  popup->setObjectName(QStringLiteral("change_pass_popup"));
  if (!phone_)
    popup->set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.75));
  // The popup is recorded before the form opens, so that a successful change can dismiss it.
  form->popup = popup;
  open_form(popup, buttons, form, &Dashboard::on_pass_change);
}

// Checks the three fields locally, then sends the change from a worker. A refusal leaves the form
// open for another try; success closes it and signs the user out.
void Dashboard::on_pass_change(const std::shared_ptr<PasswordForm>& form) {
  if (!form->current || !form->new_password || !form->confirm) return;
  // Captures the form by value because the lambda is copied into finish, which outlives this call.
  const auto show = [form](const QString& text) {
    if (form->error_label) form->error_label->set_text(text);
  };
  shell::AppState& app = state_;
  const std::string current = strip(form->current->text().toStdString());
  const std::string fresh = strip(form->new_password->text().toStdString());
  const std::string confirm = strip(form->confirm->text().toStdString());
  // A mistake found here costs no request, and the confirm button has not been disabled yet.
  if (const auto error =
          password_form_error(app.session.get().IS_LOGGED_IN, current, fresh, confirm)) {
    show(error->q(chinese_));
    return;
  }
  show(texts::CHANGING_PASSWORD.q(chinese_));
  // Keeps a second press from sending the change again while the first is under way; finish
  // enables the button whatever the outcome.
  if (form->confirm_button) form->confirm_button->setDisabled(true);
  const bool chinese = chinese_;
  // Holds copies of the hooks and the language instead of the dashboard, which was dismissed when
  // the form opened and may be gone when the answer comes.
  const auto finish = [form, chinese, show, hooks = hooks_](const backendlink::ApiResponse& r) {
    if (form->confirm_button) form->confirm_button->setDisabled(false);
    const PasswordChangeAnswer answer =
        read_password_change(r, texts::PASSWORD_NOT_CHANGED.in(chinese));
    if (!answer.changed) {
      show(QString::fromStdString(answer.error));
      return;
    }
    // The form closes before the sign-out. The message is then put on the line once more, so it
    // appears even when there is no sign-out hook.
    if (form->popup) form->popup->dismiss();
    sign_out(hooks, texts::PASSWORD_CHANGED.in(chinese));
    show_message(hooks, texts::PASSWORD_CHANGED.in(chinese));
  };
  // The worker gets its own copies of the texts and does not touch the form's widgets, which
  // belong to the GUI thread.
  const bool started = backendlink::run_async(
      [state = &state_, current, fresh, confirm] {
        backendlink::Backendlink* api = state->api_client;
        if (api == nullptr) return backendlink::make_offline_response();
        return api->change_password(current, fresh, confirm);
      },
      finish);
  // A worker that cannot start is treated like an offline answer, so the same path enables the
  // button again.
  if (!started) finish(backendlink::make_offline_response());
}

// The inputs are copied before the worker starts. Unlike the form, this path keeps the dashboard
// open until the outcome is known, and leaves it open when the mail was not sent.
void Dashboard::send_set_password_link() {
  shell::AppState& app = state_;
  const std::string site = app.facts.endpoints.SITE_BASE_URL;
  const std::string email = profile_.user_email.value_or("");
  const std::string language = app.settings.get().preferred_language;
  const auto timeout = set_password_timeout();
  if (password_button_) password_button_->setDisabled(true);
  report(texts::SENDING_LINK.in(chinese_));
  // Held by finish, so that the dashboard's button, hooks and message line still exist when the
  // answer comes.
  auto self = shared_from_this();
  const auto finish = [self](LinkOutcome outcome) {
    if (self->password_button_) self->password_button_->setDisabled(false);
    // Any outcome but sent leaves the user signed in, with the button enabled for another try.
    const bool sent = outcome == LinkOutcome::sent;
    if (sent) {
      self->dismiss();
      sign_out(self->hooks_, texts::LINK_SENT.in(self->chinese_));
    }
    const TwoLanguageText& message = sent ? texts::LINK_SENT : texts::LINK_NOT_SENT;
    // Comes after the sign-out, so this text is the last one set here in both cases.
    self->report(message.in(self->chinese_));
    const QString title = texts::SET_PASSWORD.q(self->chinese_);
    const QString text = message.q(self->chinese_);
    // The popup opens 0.1 seconds later, after the dismissal and sign-out above. Its texts are
    // already made and captured, so the delayed call does not need the dashboard.
    uiclock::schedule_once([state = &self->state_, shown = self->hooks_.shown_table, title,
                            text] { settings::open_warning_popup(*state, shown, title, text); },
                           0.1);
  };
  const bool started = backendlink::run_async(
      [state = &state_, site, email, language, timeout] {
        return shell::request_password_reset(state->send, site, email, language, timeout,
                                             SET_PASSWORD_LOG_LINES);
      },
      finish);
  if (!started) finish(LinkOutcome::no_answer);
}

}  // namespace tarnwick::dashboard
