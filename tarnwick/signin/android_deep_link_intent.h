// The Android receiver of deep links: it reads the URL of the intent that started the activity
// once, when bound, and of every new intent afterwards, lets through only URLs whose scheme (and
// authority) are on its allowlist, and hands each accepted URL to its callback on the GUI thread.
#pragma once

#include <platform/deeplink/deep_links.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tarnwick::signin {

class AndroidDeepLinkIntent {
 public:
  // Empty sets mean no check of that part. Scheme members match the URL's scheme in lower case.
  explicit AndroidDeepLinkIntent(std::function<void(const std::string&)> on_url,
                                 std::set<std::string> allowed_schemes = {},
                                 std::set<std::string> allowed_hosts = {}, bool debug = false);
  ~AndroidDeepLinkIntent();
  AndroidDeepLinkIntent(const AndroidDeepLinkIntent&) = delete;
  AndroidDeepLinkIntent& operator=(const AndroidDeepLinkIntent&) = delete;

  // On Android: registers for new intents and hands on the starting intent's URL; once only.
  // Elsewhere it does nothing.
  void bind();
  bool bound() const { return bound_; }

  // The accepted URL of an intent; no value without data, for a refused URL, or when the
  // intent cannot be read. Never throws.
  std::optional<std::string> extract_url_from_intent(const platform::AndroidIntent* intent) const;
  // False also for a URL that cannot be parsed.
  bool passes_allowlist(const std::string& url) const;
  // Runs `on_url` with the URL on the GUI thread at the next turn of the clock.
  void dispatch(const std::string& url) const;

 private:
  void debug_line(const std::string& line) const;

  std::function<void(const std::string&)> on_url_;
  std::set<std::string> allowed_schemes_;
  std::set<std::string> allowed_hosts_;
  bool debug_;
  bool bound_ = false;
  platform::AndroidActivity* activity_ = nullptr;
  // Cleared when the receiver goes, so a late intent from the platform reaches nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarnwick::signin
