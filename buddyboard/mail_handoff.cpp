/*
 * Builds one e-mail in the form each platform takes and reports how the hand-off ended.
 * send_email() branches on the platform name in the deps: Android gets an intent, whose subject
 * and body travel as plain extras, while iOS and the desktop share one percent-encoded mail URL.
 * Exceptions from the bridge or the opener are caught there and become a MailResult, which
 * mail_result_text() turns into words for the user. Passing the deps in keeps the platform choice
 * outside the sending code.
 */
#include <buddyboard/mail_handoff.h>
#include <buddyboard/panel_texts.h>

#include <platform/platform_name.h>
#include <tarnlog/logger.h>
#include <widgetry/url_opener.h>

#include <exception>

namespace buddyboard {

namespace {

// The ranges are ASCII only and ignore the locale, so a byte of 0x80 or above fails them all and
// gets escaped.
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string encoded_address(const std::string& to_email) { return percent_encode(to_email, "@"); }

}  // namespace

// Works on bytes, not characters: "é" is the two bytes C3 A9 in UTF-8 and becomes "%C3%A9".
std::string percent_encode(std::string_view text, std::string_view keep) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: each byte turns into three characters.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and the shift below would give a
    // negative index into HEX.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c) || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
      out += ch;
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0x0F];
    }
  }
  return out;
}

std::string mailto_url(const std::string& to_email, const std::string& subject,
                       const std::string& body) {
  return "mailto:" + encoded_address(to_email) + "?subject=" + percent_encode(subject) +
         "&body=" + percent_encode(body);
}

platform::MailIntent sendto_intent(const std::string& to_email, const std::string& subject,
                                   const std::string& body) {
  platform::MailIntent intent;
  intent.action = platform::MailIntent::Action::sendto;
  // Only the address is part of a URI here and needs encoding; subject and body go into the extras
  // unencoded.
  intent.data_uri = "mailto:" + encoded_address(to_email);
  intent.extra_subject = subject;
  intent.extra_text = body;
  return intent;
}

platform::MailIntent send_intent(const std::string& to_email, const std::string& subject,
                                 const std::string& body) {
  platform::MailIntent intent;
  intent.action = platform::MailIntent::Action::send;
  intent.type = "message/rfc822";
  intent.extra_email = {to_email};
  intent.extra_subject = subject;
  intent.extra_text = body;
  return intent;
}

MailDeps system_mail_deps() {
  return {platform::platform_name(), &platform::mail_bridge(),
          [](const QString& url) { return widgetry::open_mail_url(url); }};
}

MailResult send_email(const std::string& to_email, const std::string& subject,
                      const std::string& body, const MailDeps& deps) {
  TARN_LOG_INFO("send_email() to {} ", to_email);
  if (deps.platform_name == "android") {
    TARN_LOG_INFO("Detected Android platform for sending email");
    try {
      if (!deps.bridge) throw platform::BridgeUnavailable("no mail bridge");
      platform::MailIntent intent = sendto_intent(to_email, subject, body);
      // The fallback replaces the first intent, so the check after it tests whichever intent is
      // left; no_mail_app means that neither form resolved.
      if (!deps.bridge->android_resolves(intent)) intent = send_intent(to_email, subject, body);
      if (!deps.bridge->android_resolves(intent)) {
        TARN_LOG_INFO("No email app found on Android device");
        return MailResult::no_mail_app;
      }
      deps.bridge->android_start_chooser(intent, CHOOSER_TITLE);
      return MailResult::handed_off;
    } catch (const std::exception& e) {
      TARN_LOG_INFO("Android send failed: {}", e.what());
      return MailResult::failed;
    }
  }
  const std::string url = mailto_url(to_email, subject, body);
  if (deps.platform_name == "ios") {
    TARN_LOG_INFO("Detected iOS platform for sending email");
    try {
      if (!deps.bridge) throw platform::BridgeUnavailable("no mail bridge");
      deps.bridge->ios_open_url(url);
      return MailResult::handed_off;
    } catch (const std::exception& e) {
      TARN_LOG_INFO("iOS send failed: {}", e.what());
      return MailResult::failed;
    }
  }
  TARN_LOG_INFO("Detected Desktop platform for sending email");
  try {
    // An unset opener, one that returns false and one that throws all end in the same failed
    // result.
    if (deps.open_mail_url && deps.open_mail_url(QString::fromStdString(url)))
      return MailResult::handed_off;
    TARN_LOG_INFO("No mail program took the invitation e-mail");
  } catch (const std::exception& e) {
    TARN_LOG_INFO("Opening the mail program failed: {}", e.what());
  }
  return MailResult::failed;
}

// A failed result leaves the switch for the final return, so the function has a text for it after
// the switch.
QString mail_result_text(MailResult result, bool chinese) {
  switch (result) {
    case MailResult::handed_off:
      return {};
    case MailResult::no_mail_app:
      return texts::NO_MAIL_APP.q(chinese);
    case MailResult::failed:
      break;
  }
  return texts::MAIL_FAILED.q(chinese);
}

}  // namespace buddyboard
