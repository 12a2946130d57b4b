/*
 * Builds the TLS configuration on a copy of Qt's default one, so the process-wide default stays
 * unchanged.
 */
#include <services/livewire/tls_context.h>

#include <QList>
#include <QSslCertificate>
#include <QSslSocket>

#include <stdexcept>

namespace livewire {

QSslConfiguration make_tls_configuration(const std::string& ca_bundle_path) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (ca_bundle_path.empty()) return config;
  // FixedString takes the path literally, so a "*" or "[" in it is no wildcard.
  const QList<QSslCertificate> bundle =
      QSslCertificate::fromPath(QString::fromStdString(ca_bundle_path), QSsl::Pem,
                                QSslCertificate::PatternSyntax::FixedString);
  if (bundle.isEmpty()) throw std::runtime_error("CA bundle holds no certificate");
  // Replaces the CA list instead of adding to it.
  config.setCaCertificates(bundle);
  return config;
}

}  // namespace livewire
