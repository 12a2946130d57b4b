#include <services/backendlink/account_deletion.h>
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/json_log_text.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace backendlink {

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
    if (r.ok()) {
      result.outcome = AccountDeletionOutcome::deleted;
      TARN_LOG_INFO("Account deleted at the server (reason {}).", request.reason_code);
    } else if (r.status_code == 0) {
      result.outcome = AccountDeletionOutcome::no_answer;
      TARN_LOG_WARN("Account deletion got no answer: {}", json_log_text(*r.data));
    } else {
      result.outcome = AccountDeletionOutcome::refused;
      result.server_text = text_or(r, "error", text_or(r, "detail", ""));
      TARN_LOG_WARN("Account deletion refused: {} {}", r.status_code, json_log_text(*r.data));
    }
  } catch (const std::exception& e) {
    result = {};
    TARN_LOG_ERROR("Exception during account deletion: {}", e.what());
  }
  return result;
}

}  // namespace backendlink
