#include <services/http/http_client.h>
#include <services/http/url_policy.h>

#include <QHostAddress>
#include <QString>
#include <QUrl>

namespace services::http {

namespace {
QUrl parse(const std::string& url) { return QUrl(QString::fromStdString(url), QUrl::StrictMode); }
}  // namespace

bool is_loopback_url(const std::string& url) {
  const QUrl parsed = parse(url);
  if (!parsed.isValid()) return false;
  const QString host = parsed.host();
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

std::string url_refusal(const std::string& url) {
  const QUrl parsed = parse(url);
  if (!parsed.isValid() || parsed.host().isEmpty()) return "invalid URL";
  const QString scheme = parsed.scheme().toLower();
  if (scheme == QStringLiteral("https")) return {};
  if (scheme == QStringLiteral("http")) {
    return is_loopback_url(url) ? std::string{} : "plain http is allowed only to loopback hosts";
  }
  return "unsupported URL scheme";
}

}  // namespace services::http
