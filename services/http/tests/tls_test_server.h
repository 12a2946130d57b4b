// A TLS server on 127.0.0.1 with a fresh self-signed certificate (for 127.0.0.1), answering every
// request "200 ok": tests of certificate verification trust or refuse it through the CA bundle.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace services::http::testing {

class TlsTestServer {
 public:
  TlsTestServer();
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  std::string url(const std::string& path = "/") const;
  // The server's certificate in PEM form, to be written into a CA bundle.
  const std::string& certificate_pem() const { return certificate_pem_; }
  int handshakes_completed() const { return handshakes_; }

 private:
  struct Tls;
  void accept_loop();
  void serve(int fd);

  std::unique_ptr<Tls> tls_;
  std::string certificate_pem_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> handshakes_{0};
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace services::http::testing
