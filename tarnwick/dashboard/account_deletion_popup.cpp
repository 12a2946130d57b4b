// The account deletion: a confirmation with a reason, then the server asked on a worker with a
// fresh token. Only when the server has deleted the account is the user signed out; a refusal
// or no answer is said in the confirmation and on the message line, and nothing local changes.
#include <services/backendlink/account_deletion.h>
#include <services/backendlink/run_async.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <widgetry/box_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_label.h>
#include <widgetry/styled_spinner.h>

namespace tarnwick::dashboard {

// The parts of the form that on_delete changes later. The user may close the popup while the
// server is being asked, and a QPointer turns null when its widget is destroyed, so each is tested
// before use.
struct DeletionForm {
  QPointer<widgetry::Popup> popup;
  QPointer<widgetry::StyledSpinner> spinner;
  QPointer<widgetry::RoundedLabel> label;
  QPointer<widgetry::RoundedButton> confirm;
};

void Dashboard::delete_account() {
  auto form = std::make_shared<DeletionForm>();
  const double scale = table::table_sizes().scale;
  const double spacing_size = state_.facts.sizes.SPACING_SIZE;
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look_.spacing);
  content->set_padding(widgetry::Padding::all(look_.spacing));
  // Builds a label and appends it to the content, so the order of the calls is the order from top
  // to bottom.
  const auto label = [&](const TwoLanguageText& text, const char* name) {
    auto* l = new widgetry::RoundedLabel(text.q(chinese_));
    l->setObjectName(QString::fromLatin1(name));
    l->set_font_size(look_.font_size);
    l->set_text_color(look_.bn_text_color);
    // Wrapped and not shortened, so a long question or outcome runs on to another line instead of
    // losing its end.
    l->set_shorten(false);
    l->set_wrap(true);
    widgetry::set_size_hint(l, 1.0, 0.2);
    content->add_widget(l);
    return l;
  };
  // The question and the outcomes take two lines.
  form->label = label(texts::DELETE_QUESTION, "delete_label");
  widgetry::set_size_hint(form->label.data(), 1.0, 0.3);
  label(texts::DELETE_REASON, "delete_reason_text");

  QStringList labels;
  // The spinner shows the reasons in the current language, and on_delete turns the chosen text
  // back into a code with the same language flag. The list must not be empty, as its first entry
  // is the one preselected.
  for (const DeleteReason& r : delete_reasons()) labels << r.label.q(chinese_);
  widgetry::SpinnerStyle style;
  style.dropdown_height = widgetry::dp(3 * spacing_size * scale);
  style.dropdown_font_size = look_.font_size;
  style.dropdown_bg_color = look_.button_color;
  style.dropdown_text_color = look_.bn_text_color;
  auto* spinner = new widgetry::StyledSpinner(labels.front(), labels, style);
  spinner->setObjectName(QStringLiteral("delete_spinner"));
  spinner->set_font_size(look_.font_size);
  widgetry::set_size_hint(spinner, 0.5, 0.2);
  widgetry::set_pos_hint(spinner, widgetry::CENTERED);
  content->add_widget(spinner);
  form->spinner = spinner;

  const ConfirmBar buttons = confirm_bar(texts::CANCEL, 0.3);
  buttons.bar->set_padding(widgetry::Padding::all(look_.spacing));
  content->add_widget(buttons.bar);
  // Kept so that on_delete can block the button while a request is under way.
  form->confirm = buttons.yes;

  auto* popup = settings::themed_popup(look_, texts::DELETE_TITLE.q(chinese_), content,
                                       phone_ ? 0.8 : 0.5, phone_ ? 0.95 : 0.55);
  popup->setObjectName(QStringLiteral("delete_popup"));
  if (!phone_) popup->set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.7));
  form->popup = popup;
  // The form travels with the handler, which gives on_delete the widgets to read the reason from
  // and to write the outcome to.
  open_form(popup, buttons, form, &Dashboard::on_delete);
}

void Dashboard::on_delete(const std::shared_ptr<DeletionForm>& form) {
  const std::string label = form->spinner ? form->spinner->text().toStdString() : "";
  shell::AppState& app = state_;
  // Filled in here and copied into the worker, which then needs neither the widgets nor the
  // settings.
  backendlink::AccountDeletionRequest request;
  request.reason_code = reason_code_for(label, chinese_);
  request.platform = app.facts.PLAT_FORM;
  request.app_version = app.facts.APP_VERSION;
  request.language = app.settings.get().preferred_language;
  if (form->label) form->label->set_text(texts::DELETING.q(chinese_));
  // A second press during the request would ask for the deletion twice. A failure enables the
  // button again, so the user can retry.
  if (form->confirm) form->confirm->setDisabled(true);
  auto self = shared_from_this();
  // Holding `self` keeps the dashboard alive until the answer is in, even if it is closed
  // meanwhile. The function changes widgets, so it has to run on the GUI thread.
  const auto finish = [self, form](const backendlink::AccountDeletionResult& result) {
    if (!result.deleted()) {
      using Outcome = backendlink::AccountDeletionOutcome;
      // Refused and unconfirmed have texts of their own; any other outcome short of a deletion is
      // told as no answer.
      const TwoLanguageText& text = result.outcome == Outcome::refused ? texts::DELETE_REFUSED
                                    : result.outcome == Outcome::unconfirmed
                                        ? texts::DELETE_UNCONFIRMED
                                        : texts::DELETE_NO_ANSWER;
      if (form->label) form->label->set_text(text.q(self->chinese_));
      if (form->confirm) form->confirm->setDisabled(false);
      // The message line carries the outcome even when the popup, and the label with it, has been
      // closed.
      show_message(self->hooks_, text.in(self->chinese_));
      return;
    }
    // The confirmation closes first, then the user is signed out if a hook is set, and the
    // dashboard goes last, since its hooks and language are still needed for the message.
    if (form->popup) form->popup->dismiss();
    if (const auto& sign_out = self->hooks_.sign_out)
      sign_out(true, texts::ACCOUNT_DELETED.in(self->chinese_));
    show_message(self->hooks_, texts::ACCOUNT_DELETED.in(self->chinese_));
    self->dismiss();
  };
  const bool started = backendlink::run_async(
      [state = &state_, request] {
        // The client is looked up when the worker runs, not when the button is pressed. Without
        // one an empty result goes to `finish`, and the server is not asked.
        backendlink::Backendlink* api = state->api_client;
        if (api == nullptr) return backendlink::AccountDeletionResult{};
        return backendlink::delete_account(*api, request);
      },
      finish);
  // No worker means no completion call, so `finish` is run here directly; otherwise the form would
  // stay at its "deleting" text with the button disabled.
  if (!started) finish(backendlink::AccountDeletionResult{});
}

}  // namespace tarnwick::dashboard
