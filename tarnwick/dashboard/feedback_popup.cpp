// The feedback popup: a subject and a message sent on a worker; the popup says that it sends,
// and closes with the server's answer on the table's message line.
#include <services/backendlink/run_async.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/shell/app_state.h>
#include <widgetry/box_layout.h>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarnwick::dashboard {

// The widgets of one open popup, shared between its handlers and the pending answer. The QPointers
// turn null when Qt destroys a widget, so an answer that comes after the popup is gone finds null
// instead of a dangling pointer.
struct FeedbackForm {
  QPointer<widgetry::Popup> popup;
  QPointer<QLineEdit> subject;
  QPointer<QPlainTextEdit> message;
  QPointer<widgetry::Label> status;
  QPointer<widgetry::RoundedButton> confirm;
};

namespace {

// Rounds to the nearest pixel, so 12.8 becomes 13, and never goes below 1 because Qt accepts only
// pixel sizes above zero.
void set_pixel_font(QWidget* w, double size) {
  QFont font = w->font();
  font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  w->setFont(font);
}

}  // namespace

void Dashboard::send_feedback() {
  dismiss();
  auto form = std::make_shared<FeedbackForm>();
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look_.spacing);
  content->set_padding(widgetry::Padding::all(look_.spacing));

  auto* subject =
      new QLineEdit(QString::fromStdString(feedback_subject(profile_.nick_name, chinese_)));
  subject->setObjectName(QStringLiteral("subject_input"));
  set_pixel_font(subject, 0.8 * look_.font_size);
  widgetry::set_size_hint(subject, 1.0, 0.2);
  content->add_widget(subject);
  auto* message = new QPlainTextEdit(texts::FEEDBACK_MESSAGE.q(chinese_));
  message->setObjectName(QStringLiteral("message_input"));
  set_pixel_font(message, 0.8 * look_.font_size);
  widgetry::set_size_hint(message, 1.0, 0.6);
  content->add_widget(message);
  auto* status = new widgetry::Label();
  status->setObjectName(QStringLiteral("feedback_status"));
  status->set_font_size(0.8 * look_.font_size);
  status->set_color(look_.bn_text_color);
  status->set_halign(widgetry::HAlign::center);
  widgetry::set_size_hint(status, 1.0, 0.1);
  content->add_widget(status);

  const ConfirmBar buttons = confirm_bar(texts::CANCEL, 0.2);
  content->add_widget(buttons.bar);

  auto* popup = settings::themed_popup(look_, texts::FEEDBACK_TITLE.q(chinese_), content,
                                       phone_ ? 0.7 : 0.4, phone_ ? 0.95 : 0.5);
  popup->setObjectName(QStringLiteral("feedback_popup"));
  // The form is filled before open_form gets it, since on_send gives up when the subject or
  // message pointer is null.
  form->popup = popup;
  form->subject = subject;
  form->message = message;
  form->status = status;
  form->confirm = buttons.yes;
  open_form(popup, buttons, form, &Dashboard::on_send);
}

void Dashboard::on_send(const std::shared_ptr<FeedbackForm>& form) {
  if (!form->subject || !form->message) return;
  const std::string subject = strip(form->subject->text().toStdString());
  const std::string message = strip(form->message->toPlainText().toStdString());
  // Both texts are stripped first, so one of blanks alone counts as empty. Returning here leaves
  // the confirm button enabled for another try.
  if (subject.empty() || message.empty()) {
    show_message(hooks_, texts::FEEDBACK_EMPTY.in(chinese_));
    if (form->status) form->status->set_text(texts::FEEDBACK_EMPTY.q(chinese_));
    return;
  }
  if (form->status) form->status->set_text(texts::SENDING.q(chinese_));
  // Stops a second send while the first is running. Nothing here enables it again, because finish
  // closes the popup on success and on failure alike.
  if (form->confirm) form->confirm->setDisabled(true);
  shell::AppState& app = state_;
  const std::string language = app.settings.get().preferred_language;
  const std::string version = app.facts.APP_VERSION;
  const std::string platform = app.facts.PLAT_FORM;
  // Holds the form and a copy of the hooks but not `this`, so the answer can be shown without the
  // Dashboard. The server's message comes first; the error text is used only when that is empty.
  const auto finish = [form, hooks = hooks_](const backendlink::MessageRecord& r) {
    show_message(hooks, !r.message.empty() ? r.message : r.error);
    if (form->popup) form->popup->dismiss();
  };
  // The worker gets copies of the texts and settings, but reads api_client through the state when
  // it runs; a null client becomes a failed result.
  const bool started = backendlink::run_async(
      [state = &state_, language, subject, message, version, platform] {
        backendlink::Backendlink* api = state->api_client;
        if (api == nullptr) return backendlink::failed_result<backendlink::MessageRecord>("en");
        return api->send_feedback(language, subject, message, version, platform);
      },
      finish);
  // If the worker did not start, finish is called here with a failure; otherwise the popup would
  // stay at "Sending..." with its button disabled.
  if (!started) finish(backendlink::failed_result<backendlink::MessageRecord>(language));
}

}  // namespace tarnwick::dashboard
