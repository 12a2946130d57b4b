// An answer as Qt's HTTP layer hands it to the client, written out by a fuzz target instead of
// parsed from a socket: the heads of the redirects before it, its own status line and headers,
// the body in the pieces it arrives in, and how the exchange ends. The scripted network manager
// (scripted_network.h) plays it to every request the client sends.
#pragma once

#include <services/http/http_client.h>

#include <QNetworkReply>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace services::http::scripted {

// A redirect's head: its status (301, 302, 303, 307 or 308) and headers, Location among them.
struct RedirectHead {
  int status = 302;
  std::string reason = "Found";
  Headers headers;
};

enum class Ending : std::uint8_t {
  finished,            // the whole body, then the end of the answer
  closed_before_head,  // the connection fails before a status line (with `failure`)
  closed_mid_body,     // the connection closes after `delivered` bytes of the body
  hangs,               // nothing after `delivered` bytes: only the client's own timer ends it
};

struct ScriptedAnswer {
  std::vector<RedirectHead> redirects;  // answered first, in order, while the client follows
  int status = 200;
  std::string reason = "OK";
  Headers headers;  // as the server sent them, repeated names included
  std::string body;
  std::vector<std::size_t> pieces;  // sizes the body arrives in; the rest comes in one last piece
  Ending ending = Ending::finished;
  std::size_t delivered = 0;  // bytes of the body before a close mid-body or a hang
  QNetworkReply::NetworkError failure = QNetworkReply::RemoteHostClosedError;  // before the head
};

// What one request was, and the headers its reply held at its end.
struct SentRequest {
  std::string verb;
  std::string url;
  bool body_resends = true;  // Qt could send the request's body again (a redirect may need it)
  Headers answer_headers;    // the reply's raw headers as Qt presents them (repeats joined)
  bool finished = false;
};

// The answer every request gets from now on, and the requests sent since it was set. Set and read
// on the fuzz target's thread, played on the HTTP worker.
class ScriptBoard {
 public:
  void play(ScriptedAnswer answer);
  ScriptedAnswer answer() const;
  std::vector<SentRequest> sent() const;

  // The worker's side: a request arrives, its reply ends.
  std::size_t record(SentRequest request);
  void record_end(std::size_t index, Headers answer_headers);

 private:
  mutable std::mutex mutex_;
  ScriptedAnswer answer_;
  std::vector<SentRequest> sent_;
};

}  // namespace services::http::scripted
