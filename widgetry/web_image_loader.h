// How images reach pictures at web addresses: the widget library has no network stack of its own,
// so the application hands it a loader (its HTTP layer, with the program's address rules,
// certificates, time-out and size cap). Without one every web picture fails, and an image with a
// fallback shows the fallback.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace widgetry {

// The bytes at `url`, or no value when they cannot be had. Blocking: it is called on a worker
// thread, never on the GUI thread, and may be called from several at once.
using WebImageLoader = std::function<std::optional<QByteArray>(const QString& url)>;

// Any thread; an empty loader removes the one in use.
void set_web_image_loader(WebImageLoader loader);
WebImageLoader web_image_loader();

}  // namespace widgetry
