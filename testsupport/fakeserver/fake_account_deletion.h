// The fake game server's account deletion: POST /api/account/delete/ with {"reason", "platform",
// "app_ver", "language"} and a valid access token. The account is removed and the answer is
// 200 {"ok": true, "message": "Account deleted."}; a body without a text "reason" gets
// 400 {"ok": false, "error": "A reason is required."}. Each deletion is recorded.
#pragma once

#include <testsupport/fakeserver/http_request_parser.h>
#include <testsupport/fakeserver/scripted_reply.h>

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

class FakeWorld;

inline constexpr const char* ACCOUNT_DELETION_ROUTE = "/account/delete/";

// One deletion the server carried out: the user's id and the body as sent.
struct AccountDeletion {
  int user_id = 0;
  nlohmann::ordered_json body;
};

// The answer for the signed-in user `user_id`; removes the account on success.
ScriptedReply account_deletion_answer(FakeWorld& world, const HttpRequest& request, int user_id);

}  // namespace testsupport
