/*
 * Makes the texts and the two popups for inviting someone: a notice with an OK button, and a form
 * for a referral mail. Each popup function fills a vertical box with widgets, hands it to
 * popup_over, which sizes and opens the window, and then connects the buttons, since their
 * handlers need the popup. Nothing is sent from here: confirming the form builds a ReferralMail
 * from the fields and passes it to the caller's callback. A popup deletes itself after it is
 * dismissed, so later handlers must check that it still exists.
 */
#include <buddyboard/invite_popups.h>
#include <buddyboard/panel_logic.h>
#include <buddyboard/panel_texts.h>
#include <buddyboard/server_values.h>

#include <uiclock/debounce.h>
#include <widgetry/box_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>
#include <widgetry/widget.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace buddyboard {

namespace {

// Rounds to the nearest pixel and keeps at least 1, which Qt requires: 0.8 of a 14 font is 11.2,
// so 11. An empty family name keeps the widget's own.
void set_pixel_font(QWidget* w, const PopupFont& font, double size) {
  QFont f = w->font();
  if (!font.font_name.isEmpty()) f.setFamily(font.font_name);
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  w->setFont(f);
}

// `w` takes `y` of its parent's height, or on a phone a tap's height when that is more.
void tap_sized(QWidget* w, double x, double y, const PopupFont& font) {
  widgetry::set_size_hint(w, x, y);
  if (font.least_tap_height <= 0) return;
  // With a least tap height set, the height hint is dropped and the height is fixed at that number
  // rounded up, so 47.2 gives 48. `x` stays a share of the width, and the box keeps its position.
  widgetry::set_size_hint(w, x, std::nullopt);
  const QRect box = widgetry::box_geometry_of(w);
  widgetry::set_box_geometry_of(
      w,
      QRect(box.topLeft(), QSize(box.width(), static_cast<int>(std::ceil(font.least_tap_height)))));
}

widgetry::RoundedButton* popup_button(const QString& text, const PopupFont& font, double x,
                                      double y) {
  auto* button = new widgetry::RoundedButton(text);
  tap_sized(button, x, y, font);
  button->set_font_size(font.font_sp);
  if (!font.font_name.isEmpty()) button->set_font_name(font.font_name);
  button->set_fit_width(true);
  widgetry::set_pos_hint(button, widgetry::CENTERED);
  return button;
}

// Returns the popup already open, so `content` must be complete when it is passed in.
widgetry::Popup* popup_over(QWidget* over, const QString& title, QWidget* content,
                            const PopupFont& font, double x, double y) {
  auto* popup = new widgetry::Popup();
  popup->set_title(title);
  popup->set_title_align(widgetry::HAlign::center);
  popup->set_title_size(font.font_sp);
  if (!font.font_name.isEmpty()) popup->set_title_font(font.font_name);
  popup->set_content(content);
  // A phone's short window: wider and taller, so the texts show whole above buttons of a tap's
  // height.
  if (font.least_tap_height > 0) {
    // For the sizes used below, a width of 0.4 becomes 0.6, and heights of 0.4 and 0.5 become 0.64
    // and 0.8. The caps keep the popup within the window's width and below its full height.
    x = std::min(1.0, 1.5 * x);
    y = std::min(0.9, 1.6 * y);
  }
  popup->set_size_hint(x, y);
  // deleteLater waits for the event loop, because the signal comes from the popup itself, which
  // must not be destroyed while still emitting. It is connected before open() so that no dismissal
  // is missed.
  QObject::connect(popup, &widgetry::Popup::dismissed, popup, &QObject::deleteLater);
  popup->open(over ? over->window() : nullptr);
  return popup;
}

}  // namespace

// The address is passed through shown_text for display only; the caller's string is left
// unchanged.
QString invite_message(const std::string& email, bool chinese) {
  return texts::INVITE_PREFIX.q(chinese) +
         QString::fromStdString(shown_text(email, NAME_SHOWN_MAX)) +
         texts::INVITE_SUFFIX.q(chinese);
}

std::string referral_subject(const std::string& my_nickname, bool chinese) {
  return (texts::SUBJECT_PREFIX.q(chinese) + QString::fromStdString(my_nickname) +
          texts::SUBJECT_SUFFIX.q(chinese))
      .toStdString();
}

// The nickname comes last, as the signature. This is just the starting text of the form, where the
// user can edit it.
std::string referral_message(const std::string& my_nickname, bool chinese) {
  return (texts::MESSAGE_HEAD.q(chinese) + QString::fromUtf8(texts::DOWNLOAD_SITE) +
          texts::MESSAGE_TAIL.q(chinese) + QString::fromStdString(my_nickname))
      .toStdString();
}

// Blanks alone count as nothing typed: "  " gives the prompt, while " ann " gives "ann". The
// prompt goes into the field as ordinary text, not as a placeholder.
std::string referral_recipient(const std::string& typed_email, bool chinese) {
  const std::string email = trimmed(typed_email);
  return email.empty() ? texts::REFER_PROMPT.in(chinese) : email;
}

// Both edited fields are trimmed; the subject passes through as it was built. The form of the
// recipient is not checked here.
ReferralMail referral_mail(const std::string& recipient_field, const std::string& subject,
                           const std::string& message_field) {
  return {trimmed(recipient_field), subject, trimmed(message_field)};
}

widgetry::Popup* open_invite_popup(QWidget* over, const std::string& email, bool chinese,
                                   const PopupFont& font) {
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(widgetry::dp(6));
  auto* invite_label = new widgetry::RoundedLabel(invite_message(email, chinese));
  invite_label->setObjectName(QStringLiteral("invite_label"));
  invite_label->set_font_size(font.font_sp);
  if (!font.font_name.isEmpty()) invite_label->set_font_name(font.font_name);
  // Wrapping instead of shortening lets a long message run over several lines within the label's
  // 0.6 of the height.
  invite_label->set_shorten(false);
  invite_label->set_wrap(true);
  widgetry::set_size_hint(invite_label, 1.0, 0.6);
  content->add_widget(invite_label);
  auto* button_ok = popup_button(texts::OK.q(chinese), font, 0.4, 0.3);
  button_ok->setObjectName(QStringLiteral("invite_ok"));
  content->add_widget(button_ok);
  auto* popup = popup_over(over, texts::INVITE_TITLE.q(chinese), content, font, 0.4, 0.4);
  popup->setObjectName(QStringLiteral("invite_popup"));
  // The popup is the connection's context object, so the connection ends with it and the captured
  // pointer is not used after its deletion.
  QObject::connect(button_ok, &widgetry::RoundedButton::released, popup,
                   [popup] { popup->dismiss(); });
  return popup;
}

widgetry::Popup* open_referral_popup(QWidget* over, const std::string& typed_email,
                                     const std::string& my_nickname, bool chinese,
                                     const PopupFont& font,
                                     std::function<void(const ReferralMail&)> on_confirm) {
  // Made once when the form opens and captured by the confirm handler, as the form has no field
  // for it.
  const std::string subject_text = referral_subject(my_nickname, chinese);
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(widgetry::dp(10));

  auto* refer_input =
      new QLineEdit(QString::fromStdString(referral_recipient(typed_email, chinese)));
  refer_input->setObjectName(QStringLiteral("refer_input"));
  set_pixel_font(refer_input, font, 0.8 * font.font_sp);
  // The form's height is shared as 0.15 for the recipient, 0.65 for the message and 0.15 for the
  // buttons, which leaves 0.05 free.
  widgetry::set_size_hint(refer_input, 1.0, 0.15);
  content->add_widget(refer_input);

  auto* message_input =
      new QPlainTextEdit(QString::fromStdString(referral_message(my_nickname, chinese)));
  message_input->setObjectName(QStringLiteral("message_input"));
  set_pixel_font(message_input, font, 0.8 * font.font_sp);
  widgetry::set_size_hint(message_input, 1.0, 0.65);
  content->add_widget(message_input);

  auto* button_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  tap_sized(button_bar, 0.6, 0.15, font);
  widgetry::set_pos_hint(button_bar, widgetry::CENTERED);
  // The bar keeps the tap's height; its buttons fill it.
  const PopupFont in_bar{font.font_name, font.font_sp, 0};
  auto* button_yes = popup_button(texts::CONFIRM.q(chinese), in_bar, 0.4, 1.0);
  button_yes->setObjectName(QStringLiteral("refer_confirm"));
  auto* button_no = popup_button(texts::CANCEL.q(chinese), in_bar, 0.4, 1.0);
  button_no->setObjectName(QStringLiteral("refer_cancel"));
  button_bar->add_widget(button_yes);
  button_bar->add_widget(button_no);
  content->add_widget(button_bar);

  auto* popup = popup_over(over, texts::REFER_TITLE.q(chinese), content, font, 0.4, 0.5);
  popup->setObjectName(QStringLiteral("refer_popup"));
  QObject::connect(button_no, &widgetry::RoundedButton::released, popup,
                   [popup] { popup->dismiss(); });
  // A QPointer turns null when the popup is deleted, so the debounced handler can test it whenever
  // it runs.
  QPointer<widgetry::Popup> guard(popup);
  uiclock::bind_debounced_once(
      button_yes, "on_release",
      uiclock::DebouncedHandler0(
          [guard, refer_input, message_input, subject_text, on_confirm = std::move(on_confirm)] {
            const widgetry::Popup* shown = guard.data();
            // This must stay ahead of the reads below: the two inputs are bare pointers to widgets
            // inside the popup. A popup that is dismissed but not yet deleted fails the is_open
            // test, so a late press confirms nothing.
            if (shown == nullptr || !shown->is_open()) return;
            const ReferralMail mail = referral_mail(refer_input->text().toStdString(), subject_text,
                                                    message_input->toPlainText().toStdString());
            // Calling an empty std::function would throw, so a caller may pass none and the form
            // just closes.
            if (on_confirm) on_confirm(mail);
            // The guard is read again because the callback may have led to the popup's deletion.
            if (widgetry::Popup* still = guard.data()) still->dismiss();
          }),
      0.3);
  return popup;
}

}  // namespace buddyboard
