/*
 * Takes URLs from Android intents along one path: extract_url_from_intent() reads and filters,
 * dispatch() schedules the callback with the accepted URL. bind() feeds that path from two sides,
 * through the handler for new intents and directly with the intent that started the activity. The
 * handler and the destructor share the alive flag, which can outlast the receiver because the
 * handler holds its own reference.
 */
#include <platform/platform_name.h>
#include <tarnwick/signin/android_deep_link_intent.h>
#include <tarnwick/signin/url_form.h>
#include <uiclock/schedule_once.h>

#include <exception>
#include <iostream>

namespace tarnwick::signin {

namespace {

// A redirect's query carries the authorization code, which never reaches any output.
std::string without_query(const std::string& url) {
  const auto question = url.find('?');
  return question == std::string::npos ? url : url.substr(0, question) + "?...";
}

}  // namespace

AndroidDeepLinkIntent::AndroidDeepLinkIntent(std::function<void(const std::string&)> on_url,
                                             std::set<std::string> allowed_schemes,
                                             std::set<std::string> allowed_hosts, bool debug)
    : on_url_(std::move(on_url)),
      allowed_schemes_(std::move(allowed_schemes)),
      allowed_hosts_(std::move(allowed_hosts)),
      debug_(debug) {}

AndroidDeepLinkIntent::~AndroidDeepLinkIntent() { *alive_ = false; }

void AndroidDeepLinkIntent::debug_line(const std::string& line) const {
  if (debug_) std::cout << "[AndroidDeepLinkIntent] " << line << std::endl;
}

void AndroidDeepLinkIntent::bind() {
  if (platform::platform_name() != "android") {
    debug_line("Not android; bind() no-op.");
    return;
  }
  // A second pass would register another handler and deliver the starting URL again.
  if (bound_) {
    debug_line("Already bound; skipping.");
    return;
  }
  activity_ = &platform::android_activity();
  // The handler outlives nothing it touches: the platform may call it after this receiver is
  // gone, and then it does nothing.
  activity_->register_new_intent_handler(
      [this, alive = alive_](std::shared_ptr<platform::AndroidIntent> intent) {
        if (!*alive) return;
        if (const auto url = extract_url_from_intent(intent.get())) dispatch(*url);
      });
  bound_ = true;
  // Android reports only later intents through the new-intent handler, so a link that launched the
  // app is picked up here.
  const auto start_intent = activity_->intent();
  if (const auto url = extract_url_from_intent(start_intent.get())) dispatch(*url);
  debug_line("Bound successfully.");
}

std::optional<std::string> AndroidDeepLinkIntent::extract_url_from_intent(
    const platform::AndroidIntent* intent) const {
  if (intent == nullptr) return std::nullopt;
  try {
    const auto data = intent->data_text();
    if (!data || data->empty()) return std::nullopt;
    // With both sets empty the URL is not parsed at all, so even a malformed one is passed on.
    if ((!allowed_schemes_.empty() || !allowed_hosts_.empty()) && !passes_allowlist(*data)) {
      debug_line("URL rejected by allowlist: " + without_query(*data));
      return std::nullopt;
    }
    return data;
  } catch (const std::exception& e) {
    debug_line(std::string("Failed to extract URL: ") + e.what());
    return std::nullopt;
  }
}

bool AndroidDeepLinkIntent::passes_allowlist(const std::string& url) const {
  const auto parts = split_url(url);
  if (!parts) return false;
  if (!allowed_schemes_.empty() && !allowed_schemes_.count(parts->scheme)) return false;
  // When both sets are given, both parts must match: a listed scheme with an unlisted authority is
  // refused.
  if (!allowed_hosts_.empty() && !allowed_hosts_.count(parts->authority.value_or(""))) return false;
  return true;
}

void AndroidDeepLinkIntent::dispatch(const std::string& url) const {
  debug_line("Dispatch URL: " + without_query(url));
  // The scheduled call holds copies of the callback and the URL, so it can run after this receiver
  // is gone; whatever the callback touches must last until then.
  uiclock::schedule_once([on_url = on_url_, url] {
    if (on_url) on_url(url);
  });
}

}  // namespace tarnwick::signin
