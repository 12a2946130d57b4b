#include <services/http/http_client.h>
#include <services/livewire/plain_channel.h>

namespace livewire {

std::string plain_channel_refusal(const std::string& url) {
  if (url.rfind("wss://", 0) == 0) return {};
  if (url.rfind("ws://", 0) == 0 && services::http::is_loopback_url(url)) return {};
  return "plain ws:// is allowed only to this machine: no token is sent over it";
}

}  // namespace livewire
