/*
 * Decides from the parsed URL, never by searching its text, whether a request may go out and
 * whether a redirect keeps its origin.
 */
#include <services/http/http_client.h>
#include <services/http/url_policy.h>

#include <QHostAddress>
#include <QString>
#include <QUrl>

namespace services::http {

namespace {
// Strict mode makes a malformed URL invalid instead of repairing it.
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

bool same_origin(const std::string& from, const std::string& to) {
  const QUrl a = parse(from);
  // Resolving first lets "/x" inherit the host, while "//evil.example/a" inherits only the scheme
  // and brings its own host.
  const QUrl b = a.resolved(parse(to));
  if (!a.isValid() || !b.isValid() || a.host().isEmpty()) return false;
  // Used only where the URL names no port; -1 stands for a scheme without a default here.
  const auto default_port = [](const QUrl& u) {
    const QString scheme = u.scheme().toLower();
    return scheme == QStringLiteral("https") ? 443 : scheme == QStringLiteral("http") ? 80 : -1;
  };
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(default_port(a)) == b.port(default_port(b));
}

}  // namespace services::http
