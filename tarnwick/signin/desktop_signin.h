// One desktop Google sign-in attempt: its own proof key, state, loopback server and result. It
// starts the server, sends the browser to the provider with the loopback redirect URI, and hands
// exactly one callback result record to `done` on the GUI thread: the code with its verifier,
// an error key, or "no_code_received" when the deadline passes first. Destroying the attempt
// cancels it: the server stops and `done` is never called. GUI thread only.
#pragma once

#include <tarnwick/signin/callback_result.h>
#include <tarnwick/signin/loopback_server.h>
#include <tarnwick/signin/pkce.h>
#include <tarnwick/signin/provider.h>

#include <uiclock/schedule_once.h>

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::signin {

inline constexpr double LOOPBACK_DEADLINE_SECONDS = 300;

class DesktopSignin {
 public:
  struct Options {
    ProviderConfig provider;
    std::function<bool()> chinese;                     // the page language, read per request
    std::function<void(const std::string&)> open_url;  // the system browser
    LoopbackServer::Listen listen;                     // tests only; default 127.0.0.1:0
    double deadline_seconds = LOOPBACK_DEADLINE_SECONDS;
  };
  using Done = std::function<void(Json callback_result)>;

  DesktopSignin(const std::string& client_id, Options options, Done done);
  ~DesktopSignin();
  DesktopSignin(const DesktopSignin&) = delete;
  DesktopSignin& operator=(const DesktopSignin&) = delete;

  // "http://127.0.0.1:<port>/callback"; empty when the server could not start.
  const std::string& redirect_uri() const { return redirect_uri_; }
  bool finished() const { return finished_; }

 private:
  void on_server_decided();
  void on_deadline();
  void finish(Json record);
  Json record_of(const LoopbackDecision& decision) const;

  PkcePair pkce_;
  std::string state_;
  std::string redirect_uri_;
  Done done_;
  std::unique_ptr<LoopbackServer> server_;
  uiclock::ScheduledCall deadline_;
  uiclock::ScheduledCall failure_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool finished_ = false;
};

}  // namespace tarnwick::signin
