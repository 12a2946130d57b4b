// The friends panel's two popups for people without an account: the notice that an address
// belongs to no registered user, and the referral popup that prepares an invitation e-mail
// (recipient, a message signed with the user's nickname, Confirm and Cancel). Each call builds a
// new popup over `over`'s window; it deletes itself once dismissed.
#pragma once

#include <widgetry/popup.h>

#include <QString>

#include <functional>
#include <string>

namespace buddyboard {

struct PopupFont {
  QString font_name;  // a font family
  double font_sp = 14;
  double least_tap_height = 0;  // pixels; the buttons' (a phone's), 0: their share alone
};

struct ReferralMail {
  std::string to_email;
  std::string subject;
  std::string body;
};

QString invite_message(const std::string& email, bool chinese);
std::string referral_subject(const std::string& my_nickname, bool chinese);
std::string referral_message(const std::string& my_nickname, bool chinese);
// What the recipient field opens with: the typed address without white space around it, or the
// prompt when none was typed.
std::string referral_recipient(const std::string& typed_email, bool chinese);
// What Confirm hands over: the fields' texts without the white space around them.
ReferralMail referral_mail(const std::string& recipient_field, const std::string& subject,
                           const std::string& message_field);

widgetry::Popup* open_invite_popup(QWidget* over, const std::string& email, bool chinese,
                                   const PopupFont& font);
// `on_confirm` runs once on Confirm (debounced by 0.3 s), before the popup closes.
widgetry::Popup* open_referral_popup(QWidget* over, const std::string& typed_email,
                                     const std::string& my_nickname, bool chinese,
                                     const PopupFont& font,
                                     std::function<void(const ReferralMail&)> on_confirm);

}  // namespace buddyboard
