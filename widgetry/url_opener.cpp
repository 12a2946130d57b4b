/*
 * Both open functions parse an address strictly, check its scheme and hand it to one shared
 * opener, or to the desktop services when none is installed. A refused address never reaches the
 * opener.
 */
#include <widgetry/url_opener.h>

#include <tarnlog/logger.h>

#include <QDesktopServices>

#include <mutex>

namespace widgetry {

namespace {
std::mutex g_mutex;
UrlOpener& opener_slot() {
  static UrlOpener opener;
  return opener;
}

// Copies the opener under the lock and calls it after release, so a slow opener blocks nobody and
// one that calls set_url_opener() does not deadlock.
bool open_with_opener(const QUrl& url) {
  UrlOpener opener;
  {
    std::lock_guard lock(g_mutex);
    opener = opener_slot();
  }
  return opener ? opener(url) : QDesktopServices::openUrl(url);
}
}  // namespace

UrlOpener set_url_opener(UrlOpener opener) {
  std::lock_guard lock(g_mutex);
  // Moving leaves the slot in an unspecified state, so the next line must assign it before the
  // lock ends.
  UrlOpener previous = std::move(opener_slot());
  opener_slot() = std::move(opener);
  return previous;
}

bool is_openable_url(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool open_url(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!is_openable_url(url)) {
    TARN_LOG_WARN("Refused to open a link that is not http(s): {}", address.toStdString());
    return false;
  }
  return open_with_opener(url);
}

bool open_mail_url(const QString& address) {
  const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().toLower() != u"mailto") {
    TARN_LOG_WARN("Refused to open a mail link that is not mailto: {}", address.toStdString());
    return false;
  }
  return open_with_opener(url);
}

}  // namespace widgetry
