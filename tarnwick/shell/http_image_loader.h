// The loader the widget library's images fetch web pictures with: the program's HTTP layer, with
// its address rules, certificates and redirect rule, a time-out and a size cap. No token, language
// or session header goes with it: a picture may live on any host.
#pragma once

#include <services/http/http_client.h>
#include <widgetry/web_image_loader.h>

#include <chrono>
#include <cstddef>
#include <memory>

namespace tarnwick::shell {

inline constexpr std::chrono::milliseconds IMAGE_TIMEOUT{15000};
inline constexpr std::size_t IMAGE_MAX_BYTES = 5'000'000;

// Sends through `client` while it exists; a picture asked for after it has gone is not had.
widgetry::WebImageLoader http_image_loader(std::weak_ptr<services::http::HttpClient> client);

}  // namespace tarnwick::shell
