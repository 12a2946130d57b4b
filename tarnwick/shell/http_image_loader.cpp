/*
 * Builds a picture loader that holds its client weakly, so the loader never keeps the HTTP layer
 * alive.
 */
#include <tarnwick/shell/http_image_loader.h>

namespace tarnwick::shell {

widgetry::WebImageLoader http_image_loader(std::weak_ptr<services::http::HttpClient> client) {
  return [client = std::move(client)](const QString& url) -> std::optional<QByteArray> {
    // The locked pointer keeps the client alive until send returns, even if its owner lets go
    // meanwhile.
    const auto http = client.lock();
    if (!http) return std::nullopt;
    services::http::Request request;
    request.url = url.toStdString();
    request.timeout = IMAGE_TIMEOUT;
    request.max_body_bytes = IMAGE_MAX_BYTES;
    const services::http::Response answer = http->send(request);
    if (answer.status != 200) return std::nullopt;
    return QByteArray::fromStdString(answer.body);
  };
}

}  // namespace tarnwick::shell
