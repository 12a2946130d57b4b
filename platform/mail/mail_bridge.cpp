#include <platform/mail/mail_bridge.h>
#include <platform/platform_name.h>

#include <utility>

namespace platform {

bool DesktopMail::android_resolves(const MailIntent&) {
  throw BridgeUnavailable("no Android bridge on this platform");
}

void DesktopMail::android_start_chooser(const MailIntent&, const std::string&) {
  throw BridgeUnavailable("no Android bridge on this platform");
}

void DesktopMail::ios_open_url(const std::string&) {
  throw BridgeUnavailable("no iOS bridge on this platform");
}

void MailStandIn::set_facts(Facts facts) {
  std::lock_guard lock(mutex_);
  facts_ = facts;
}

std::vector<MailStandIn::Chooser> MailStandIn::choosers() const {
  std::lock_guard lock(mutex_);
  return choosers_;
}

std::vector<std::string> MailStandIn::opened_urls() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

void MailStandIn::reset() {
  std::lock_guard lock(mutex_);
  facts_ = {};
  choosers_.clear();
  opened_.clear();
}

MailStandIn::Facts MailStandIn::checked() const {
  std::lock_guard lock(mutex_);
  if (facts_.fail_bridge) throw BridgeUnavailable("the mail bridge cannot be reached");
  return facts_;
}

bool MailStandIn::android_resolves(const MailIntent& intent) {
  const Facts facts = checked();
  // rfind with start position 0 tests for a prefix: "mailto:a" gives 0, while "x mailto:a" gives
  // npos. The match is case-sensitive.
  if (intent.action == MailIntent::Action::sendto)
    return facts.accepts_sendto && intent.data_uri.rfind("mailto:", 0) == 0;
  return facts.accepts_send && intent.type == "message/rfc822";
}

void MailStandIn::android_start_chooser(const MailIntent& intent, const std::string& title) {
  // Throws before anything is recorded. It releases the mutex on return, so the lock below does
  // not deadlock. Whether the intent resolves is not checked here.
  checked();
  std::lock_guard lock(mutex_);
  choosers_.push_back({intent, title});
}

void MailStandIn::ios_open_url(const std::string& url) {
  checked();
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
}

MailStandIn& mail_stand_in() {
  static MailStandIn stand_in;
  return stand_in;
}

MailBridge& mail_bridge() {
  static DesktopMail desktop;
  if (is_mobile()) return mail_stand_in();
  return desktop;
}

}  // namespace platform
