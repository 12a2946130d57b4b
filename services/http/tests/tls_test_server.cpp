/*
 * Runs a small HTTPS server for tests, with a key and certificate made on the spot. The
 * constructor prepares the certificate, the TLS context and the listening socket, and starts the
 * accept thread last, so that thread finds all it reads already set. Each accepted connection gets
 * a thread of its own, which does the handshake, reads a request head, sends a fixed reply and
 * closes. The destructor ends the accept thread first, then waits for the connections still being
 * served.
 */
#include <services/http/tests/tls_test_server.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace services::http::testing {

struct TlsTestServer::Tls {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx{nullptr, &SSL_CTX_free};
};

namespace {

void add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("cannot make a certificate extension");
  // Appends a copy, so the extension made here must still be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

TlsTestServer::TlsTestServer() : tls_(std::make_unique<Tls>()) {
  tls_->key.reset(EVP_EC_gen("P-256"));
  tls_->cert.reset(X509_new());
  X509* cert = tls_->cert.get();
  if (!tls_->key || !cert) throw std::runtime_error("cannot make a key or certificate");
  // X.509 versions count from zero: 2 means v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()));
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, tls_->key.get());
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject, so the certificate is self-signed; with CA:TRUE below it can act as its
  // own trust anchor in a CA bundle.
  X509_set_issuer_name(cert, name);
  add_extension(cert, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  add_extension(cert, NID_subject_alt_name, "IP:127.0.0.1");
  // Signed after all fields and extensions are set, since the signature covers them.
  if (X509_sign(cert, tls_->key.get(), EVP_sha256()) <= 0) {
    throw std::runtime_error("cannot sign the certificate");
  }
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  // data points into the BIO's own buffer, so the text is copied out while bio still lives.
  const long len = BIO_get_mem_data(bio.get(), &data);
  certificate_pem_.assign(data, static_cast<std::size_t>(len));

  tls_->ctx.reset(SSL_CTX_new(TLS_server_method()));
  if (!tls_->ctx || SSL_CTX_use_certificate(tls_->ctx.get(), cert) != 1 ||
      SSL_CTX_use_PrivateKey(tls_->ctx.get(), tls_->key.get()) != 1) {
    throw std::runtime_error("cannot set up the TLS context");
  }

  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the kernel picks a free one; getsockname reads it back for url().
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    throw std::runtime_error("cannot listen");
  }
  socklen_t alen = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &alen);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

TlsTestServer::~TlsTestServer() {
  stopping_ = true;
  // Only the accept thread adds to connections_, so the vector is stable once this join returns.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listen_fd_);
}

std::string TlsTestServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsTestServer::accept_loop() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // Waits at most 20 ms a round, so stopping_ is noticed even when no client connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd >= 0) connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void TlsTestServer::serve(int fd) {
  // Blocking reads end after a second, so a client that stalls cannot hold the test.
  timeval tv{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(tls_->ctx.get()), &SSL_free);
  SSL_set_fd(ssl.get(), fd);
  // A client that refuses the certificate breaks off the handshake, so it is neither counted nor
  // answered.
  if (SSL_accept(ssl.get()) == 1) {
    ++handshakes_;
    std::string request;
    char buf[2048];
    // Searches all the text so far, since the blank line may be split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int n = SSL_read(ssl.get(), buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    SSL_write(ssl.get(), reply.data(), static_cast<int>(reply.size()));
    SSL_shutdown(ssl.get());
  }
  ::close(fd);
}

}  // namespace services::http::testing
