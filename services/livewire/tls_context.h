// The TLS settings of a secure channel: the server's certificate must verify against the CA
// bundle, and only against it, and must name the host.
#pragma once

#include <QSslConfiguration>

#include <string>

namespace livewire {

// A new configuration for one connection attempt. An empty path leaves the system's CAs in place
// (as the HTTP layer does); a bundle that holds no certificate throws std::runtime_error rather
// than widen whom the channel trusts.
QSslConfiguration make_tls_configuration(const std::string& ca_bundle_path);

}  // namespace livewire
