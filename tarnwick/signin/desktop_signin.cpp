/*
 * Runs a sign-in attempt from construction on: the constructor starts the server, arms the
 * deadline and opens the browser, and whichever comes first, the server's decision or the
 * deadline, ends in finish(). Scheduled calls touch the object only after a look at the shared
 * alive flag, which the destructor clears.
 */
#include <tarnlog/logger.h>
#include <tarnwick/signin/desktop_signin.h>

#include <nlohmann/json.hpp>

namespace tarnwick::signin {

DesktopSignin::DesktopSignin(const std::string& client_id, Options options, Done done)
    : pkce_(make_pkce()), state_(make_state()), done_(std::move(done)) {
  auto alive = alive_;
  server_ = std::make_unique<LoopbackServer>(
      state_, options.chinese,
      [alive, this] {
        // On the server thread: hand the decision to the GUI thread, unless cancelled by then.
        uiclock::schedule_once([alive, this] {
          if (*alive) on_server_decided();
        });
      },
      options.listen);
  const auto port = server_->start();
  if (!port) {
    // Scheduled rather than called at once, so done does not run inside the constructor, before
    // the caller holds the attempt.
    failure_ = uiclock::schedule_once([alive, this] {
      if (*alive) finish(error_result(LOOPBACK_UNAVAILABLE));
    });
    return;
  }
  // The same text goes into the authorization URL and the success record, as OAuth requires the
  // two to match.
  redirect_uri_ = "http://127.0.0.1:" + std::to_string(*port) + std::string(LOOPBACK_CALLBACK_PATH);
  deadline_ = uiclock::schedule_once(
      [alive, this] {
        if (*alive) on_deadline();
      },
      options.deadline_seconds);
  if (options.open_url) {
    options.open_url(authorization_url(options.provider, client_id, redirect_uri_, state_,
                                       pkce_.code_challenge));
  }
}

DesktopSignin::~DesktopSignin() {
  *alive_ = false;
  deadline_.cancel();
  failure_.cancel();
  server_->stop();
}

void DesktopSignin::on_server_decided() {
  if (const auto decision = server_->decision()) finish(record_of(*decision));
}

void DesktopSignin::on_deadline() {
  server_->stop();
  // Asked for here because the server may have decided while its call to the GUI thread is still
  // waiting; that decision then wins over the time-out.
  const auto decision = server_->decision();
  finish(decision ? record_of(*decision) : error_result(NO_CODE_RECEIVED));
}

void DesktopSignin::finish(Json record) {
  // The server's scheduled call can still arrive after the deadline has ended the attempt; this
  // keeps done from running twice.
  if (finished_) return;
  finished_ = true;
  // A deciding request ends the server thread itself once its page has gone out.
  deadline_.cancel();
  if (done_) done_(std::move(record));
}

Json DesktopSignin::record_of(const LoopbackDecision& decision) const {
  if (decision.error) return error_result(*decision.error);
  if (!decision.code || decision.code->empty()) return error_result(NO_CODE_RECEIVED);
  return success_result(*decision.code, pkce_.code_verifier, redirect_uri_);
}

}  // namespace tarnwick::signin
