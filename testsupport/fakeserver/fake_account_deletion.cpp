/*
 * Checks the body for a text reason, then records the deletion and removes the account.
 */
#include <testsupport/fakeserver/fake_account_deletion.h>
#include <testsupport/fakeserver/fake_world.h>

namespace testsupport {

ScriptedReply account_deletion_answer(FakeWorld& world, const HttpRequest& request, int user_id) {
  using Json = nlohmann::ordered_json;
  // With exceptions off, malformed JSON gives a discarded value, which is no object and so gets
  // the 400 too.
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("reason") || !body["reason"].is_string()) {
    return ScriptedReply::json(400, {{"ok", false}, {"error", "A reason is required."}});
  }
  world.account_deletions.push_back({user_id, body});
  world.remove_account(user_id);
  return ScriptedReply::json(200, {{"ok", true}, {"message", "Account deleted."}});
}

}  // namespace testsupport
