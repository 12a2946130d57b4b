// The account deletion: asks the game server to delete the signed-in user's account, through the
// API client's request pipeline, so the request carries a fresh access token (refreshed when the
// held one has expired). Only the server's own answer, a 2xx with the JSON record {"ok": true},
// means the account is gone; the caller signs the user out after that, never
// before. Blocking: run it on a worker (run_async).
#pragma once

#include <services/backendlink/backendlink.h>

#include <string>

namespace backendlink {

inline constexpr const char* ACCOUNT_DELETION_ENDPOINT = "/account/delete/";

struct AccountDeletionRequest {
  std::string reason_code = "no_reason";
  std::string platform;
  std::string app_version;
  std::string language = "en";  // the server's language code, "en" or "zh-hans"
};

enum class AccountDeletionOutcome {
  deleted,      // {"ok": true} in a 2xx answer
  unconfirmed,  // any other 2xx answer (a captive portal's page, an empty body, "ok": false)
  refused,      // any other answer
  no_answer,    // no answer (offline, time-out, no token at hand)
};

struct AccountDeletionResult {
  AccountDeletionOutcome outcome = AccountDeletionOutcome::no_answer;
  int status_code = 0;
  // The server's "error" or "detail" text of a refusal, when it sent one; "" otherwise.
  std::string server_text;
  bool deleted() const { return outcome == AccountDeletionOutcome::deleted; }
};

// POST ACCOUNT_DELETION_ENDPOINT with {"reason", "platform", "app_ver", "language"}. Logs the
// outcome; never throws.
AccountDeletionResult delete_account(Backendlink& api, const AccountDeletionRequest& request);

}  // namespace backendlink
