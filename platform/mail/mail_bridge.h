// Handing a ready-made e-mail to the mail program of a mobile platform: on Android an intent shown
// through a chooser, on iOS a mail URL opened by the application object. Desktop systems have no
// such bridge (they open the mail URL with the system's URL opener); on this machine a stand-in
// plays both mobile platforms and records what it was given.
#pragma once

#include <platform/device/device_bridge.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One Android e-mail intent, as far as the hand-off fills it.
struct MailIntent {
  enum class Action { sendto, send };  // ACTION_SENDTO, ACTION_SEND
  Action action = Action::sendto;
  std::string data_uri;                  // setData (Uri.parse), sendto only
  std::string type;                      // setType, send only ("message/rfc822")
  std::vector<std::string> extra_email;  // EXTRA_EMAIL, send only
  std::string extra_subject;             // EXTRA_SUBJECT
  std::string extra_text;                // EXTRA_TEXT
  bool operator==(const MailIntent&) const = default;
};

class MailBridge {
 public:
  virtual ~MailBridge() = default;
  // Android: whether an installed app accepts the intent (resolveActivity). Throws
  // BridgeUnavailable when the bridge cannot be reached.
  virtual bool android_resolves(const MailIntent& intent) = 0;
  // Android: starts the chooser titled `title` over the intent on the current activity. Throws
  // BridgeUnavailable when it cannot.
  virtual void android_start_chooser(const MailIntent& intent, const std::string& title) = 0;
  // iOS: openURL:options:completionHandler: of the shared application with the URL text. Throws
  // BridgeUnavailable when the URL cannot be made or the bridge reached.
  virtual void ios_open_url(const std::string& url) = 0;
};

// Desktop systems: every call throws BridgeUnavailable.
class DesktopMail : public MailBridge {
 public:
  bool android_resolves(const MailIntent& intent) override;
  void android_start_chooser(const MailIntent& intent, const std::string& title) override;
  void ios_open_url(const std::string& url) override;
};

// Plays Android and iOS: which intents an installed app accepts, a bridge that fails; records the
// choosers started and the URLs opened. Thread-safe.
class MailStandIn : public MailBridge {
 public:
  struct Facts {
    bool accepts_sendto = true;  // a mail app takes ACTION_SENDTO with a mailto: address
    bool accepts_send = true;    // an app takes ACTION_SEND of "message/rfc822"
    bool fail_bridge = false;
  };
  struct Chooser {
    MailIntent intent;
    std::string title;
    bool operator==(const Chooser&) const = default;
  };

  void set_facts(Facts facts);
  std::vector<Chooser> choosers() const;
  std::vector<std::string> opened_urls() const;
  void reset();

  bool android_resolves(const MailIntent& intent) override;
  void android_start_chooser(const MailIntent& intent, const std::string& title) override;
  void ios_open_url(const std::string& url) override;

 private:
  Facts checked() const;  // throws BridgeUnavailable while fail_bridge is set
  mutable std::mutex mutex_;
  Facts facts_;
  std::vector<Chooser> choosers_;
  std::vector<std::string> opened_;
};

// The bridge of the platform that platform_name() names: the stand-in for "android" and "ios".
MailBridge& mail_bridge();
MailStandIn& mail_stand_in();

}  // namespace platform
