/*
 * Wraps backend requests as the callbacks the popups expect. Each factory captures its ids and
 * returns a function; calling that reads the nickname where one is needed, then hands the request
 * to call_then. The API client is captured by reference and must outlive the returned functions
 * and their running requests.
 */
#include <tarnwick/online/popups/popup_calls.h>

#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>

#include <memory>

namespace tarnwick::online {

namespace {

using backendlink::Json;

// Keeps the id's JSON type: the number 7 becomes a numeric PathId, the string "7" a text one.
backendlink::PathId path_id_of(const Json& id) {
  if (id.is_number_integer()) return backendlink::PathId(id.get<long long>());
  if (id.is_string()) return backendlink::PathId(id.get<std::string>());
  return backendlink::PathId(id.dump());  // refused by the client as no path segment
}

// Runs `work` on a worker; `done(ok)` on the GUI thread, false at once when the services stop.
void call_then(std::function<Json()> work, std::function<void(bool)> done) {
  // Shared because two places may need it: the answer callback, and the failure path below after
  // that callback has been moved into run_async.
  auto shared_done = std::make_shared<std::function<void(bool)>>(std::move(done));
  const bool started = backendlink::run_async(std::move(work), [shared_done](Json answer) {
    if (*shared_done) (*shared_done)(answer_ok(answer));
  });
  if (!started && *shared_done) (*shared_done)(false);
}

}  // namespace

// An answer that is no object fails. In an object only a boolean false fails, so {"ok": 0} and {}
// both count as done.
bool answer_ok(const Json& answer) {
  if (!answer.is_object()) return false;
  const auto it = answer.find("ok");
  return it == answer.end() || !(it->is_boolean() && !it->get<bool>());
}

std::function<void()> decline_call(backendlink::Backendlink& api, std::string table_id,
                                   Json host_id, NicknameNow nickname) {
  return [&api, table_id = std::move(table_id), host_id = std::move(host_id),
          nickname = std::move(nickname)] {
    // Read on the calling thread before the work goes to the worker; "Player" stands in only when
    // no nickname function was given.
    const std::string name = nickname ? nickname() : std::string("Player");
    call_then(
        [&api, table_id, host_id, name] { return api.decline_game_table(table_id, host_id, name); },
        {});
  };
}

RespondJoin respond_call(backendlink::Backendlink& api, Json request_id) {
  return [&api, request_id = std::move(request_id)](const std::string& decision,
                                                    std::function<void(bool)> done) {
    call_then([&api, request_id,
               decision] { return api.respond_join_request(path_id_of(request_id), decision); },
              std::move(done));
  };
}

SendChat chat_call(backendlink::Backendlink& api, std::string table_id, NicknameNow nickname) {
  return [&api, table_id = std::move(table_id), nickname = std::move(nickname)](
             const std::string& message, std::function<void(bool)> done) {
    // Read at each send, so a nickname changed while the popup is open is used, while table_id
    // stays as captured.
    const std::string name = nickname ? nickname() : std::string();
    call_then(
        [&api, table_id, name, message] { return api.send_table_message(table_id, name, message); },
        std::move(done));
  };
}

}  // namespace tarnwick::online
