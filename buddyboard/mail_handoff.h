// Hands a ready-made e-mail (recipient, subject, body) to the platform's mail program, so the
// user sends it from a mail program of their own: on Android an intent through a chooser, on iOS
// a mail URL opened by the application, elsewhere a mail URL through the system's URL opener.
// Every value of a mail URL is percent-encoded, so no address, subject or body can end the query
// early, start a fragment or be read differently by another mail program.
#pragma once

#include <platform/mail/mail_bridge.h>

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace buddyboard {

// Every byte of the UTF-8 text as "%" and two upper-case hexadecimal digits, except the ASCII
// letters, digits, "-", ".", "_", "~" and the characters of `keep`: a space is %20, "#" %23, "?"
// %3F, a line feed %0A.
std::string percent_encode(std::string_view text, std::string_view keep = {});

// "mailto:" + the address (its "@" kept) + "?subject=" + the subject + "&body=" + the body.
std::string mailto_url(const std::string& to_email, const std::string& subject,
                       const std::string& body);

// The Android intents: the mail apps' ACTION_SENDTO first; ACTION_SEND of "message/rfc822" with
// the address in EXTRA_EMAIL when no app takes the first.
platform::MailIntent sendto_intent(const std::string& to_email, const std::string& subject,
                                   const std::string& body);
platform::MailIntent send_intent(const std::string& to_email, const std::string& subject,
                                 const std::string& body);
inline constexpr const char* CHOOSER_TITLE = "Send email with";

enum class MailResult { handed_off, no_mail_app, failed };

struct MailDeps {
  std::string platform_name;  // "android", "ios", or a desktop name
  platform::MailBridge* bridge = nullptr;
  // The desktop's opener of a mail URL; false when it could not open it.
  std::function<bool(const QString&)> open_mail_url;
};

// The platform's name, its mail bridge and the widgets' mail URL opener.
MailDeps system_mail_deps();

// GUI thread. Never throws; what went wrong is logged and given as the result.
MailResult send_email(const std::string& to_email, const std::string& subject,
                      const std::string& body, const MailDeps& deps);

// What the user is told of a hand-off that did not reach a mail program; empty when it did.
QString mail_result_text(MailResult result, bool chinese);

}  // namespace buddyboard
