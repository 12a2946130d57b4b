// Follows a redirect that a reply under Qt's user-verified redirect policy has announced. Qt's HTTP
// reply connects its redirect follower to redirectAllowed() again for every request it starts, so
// from the second redirect on one redirectAllowed() would follow it once per hop so far: the same
// request went out several times, and the call ended as "too many redirects" with the answer lost
// (read whole, past any cap, until the time-out).
#pragma once

class QNetworkReply;

namespace services::http {

// Follows the redirect `reply` announced, exactly once.
void follow_redirect(QNetworkReply& reply);

}  // namespace services::http
