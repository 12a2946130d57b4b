// Which channel addresses a connection may be opened to: a handshake carries the access token and
// the presence address the device session, so a plain ws:// address is used only on this machine
// (a development or test server), as the HTTP layer does for plain http.
#pragma once

#include <string>

namespace livewire {

// Empty when a channel may connect to `url`; otherwise the reason it may not.
std::string plain_channel_refusal(const std::string& url);

}  // namespace livewire
