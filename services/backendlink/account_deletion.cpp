/*
 * Sends one POST through Backendlink::request() and sorts the answer into the four outcomes. The
 * tests run from the strictest to the widest: the server's confirmation, any other 2xx, status 0,
 * then the rest, so each branch relies on the earlier ones having failed.
 */
#include <services/backendlink/account_deletion.h>
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/json_log_text.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace backendlink {

namespace {

// A captive portal or a proxy answers 2xx too, with a page of its own.
bool server_confirms(const ApiResponse& r) {
  // The number 1 or the text "true" is not enough: a deletion counts only with a JSON boolean.
  if (!r.ok() || !r.is_json() || !r.json().is_object()) return false;
  const Json ok = r.value("ok");
  return ok.is_boolean() && ok.get<bool>();
}

}  // namespace

AccountDeletionResult delete_account(Backendlink& api, const AccountDeletionRequest& request) {
  AccountDeletionResult result;
  try {
    RequestOptions options;
    options.json = Body{{"reason", request.reason_code},
                        {"platform", request.platform},
                        {"app_ver", request.app_version},
                        {"language", request.language}};
    const ApiResponse r = api.request("POST", ACCOUNT_DELETION_ENDPOINT, std::move(options));
    result.status_code = r.status_code;
    if (server_confirms(r)) {
      result.outcome = AccountDeletionOutcome::deleted;
      TARN_LOG_INFO("Account deleted at the server (reason {}).", request.reason_code);
    } else if (r.ok()) {
      result.outcome = AccountDeletionOutcome::unconfirmed;
      TARN_LOG_WARN("Account deletion could not be confirmed: {} without the server's record",
                    r.status_code);
    } else if (r.status_code == 0) {
      result.outcome = AccountDeletionOutcome::no_answer;
      TARN_LOG_WARN("Account deletion got no answer: {}", json_log_text(*r.data));
    } else {
      result.outcome = AccountDeletionOutcome::refused;
      // Prefers "error", then "detail", then "". An empty text counts as missing: {"error": "",
      // "detail": "Locked"} gives "Locked".
      result.server_text = text_or(r, "error", text_or(r, "detail", ""));
      TARN_LOG_WARN("Account deletion refused: {} {}", r.status_code, json_log_text(*r.data));
    }
  } catch (const std::exception& e) {
    // Discards whatever was already filled in, so the caller sees the plain defaults: no_answer,
    // status 0 and no server text.
    result = {};
    TARN_LOG_ERROR("Exception during account deletion: {}", e.what());
  }
  return result;
}

}  // namespace backendlink
