// What a resume needs of the mobile sign-in: whether one waits for the provider's redirect, the
// prefix every redirect URL of it begins with, and where a picked-up redirect goes. The sign-in
// sets the prefix and the entry when it is made, and raises the flag when its mobile flow opens
// the browser; only the resume's pick-up lowers it.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace tarnwick::shell {

struct SignInRedirect {
  std::atomic<bool> oauth_in_progress{false};
  std::string redirect_prefix;  // empty: no redirect is ever picked up
  // Called on the GUI thread with the platform name and the redirect URL.
  std::function<void(const std::string& platform, const std::string& url)> on_deep_link_url;
};

}  // namespace tarnwick::shell
