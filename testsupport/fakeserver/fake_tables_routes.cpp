// The table calls of the API at the fake tables: create, join, leave, decline, join requests
// and their answers, and table chat.
#include <testsupport/fakeserver/fake_tables_state.h>

namespace testsupport {

// Answers a POST from a signed-in user; no value leaves the request to the server's default
// answer. The order of the branches matters: create has no id, and respond-join carries a request
// id where the others carry a table id, so both come before the shared table lookup.
std::optional<ScriptedReply> FakeTables::State::route(const HttpRequest& request) {
  if (is_closed() || request.method != "POST") return std::nullopt;
  const auto user = user_of(request);
  if (!user) return std::nullopt;  // the default answer refuses it
  const auto [action, id] = route_of(request.path);
  // Malformed JSON gives a discarded value instead of an exception; it then becomes an empty
  // object, so the lookups below fall back to their defaults.
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object()) body = Json::object();
  if (action == "create") {
    const std::string table_id = create(*user);
    const TableSeat host = profile_of(*user);
    if (const auto list = body.find("together_list"); list != body.end() && list->is_object()) {
      for (const auto& [friend_id, nickname] : list->items()) {
        // Only the keys matter: {"7": "Ann"} invites user 7. Other keys are skipped, since
        // std::stoi would throw on text such as "abc".
        if (friend_id.find_first_not_of("0123456789") != std::string::npos || friend_id.empty())
          continue;
        presence_to(std::stoi(friend_id), {{"type", "notify"},
                                           {"event", "table.invite"},
                                           {"table_id", id_json(table_id)},
                                           {"host_name", host.nickname},
                                           {"host_id", *user}});
      }
    }
    return ok({{"table_id", id_json(table_id)}, {"seat_no", 0}});
  }
  if (action == "respond-join") {
    const auto it = join_requests.find(id);
    if (it == join_requests.end()) return refused(404, "No such join request.");
    // Copied, because the entry is erased below while its requester and table are still needed.
    const JoinRequest request_record = it->second;
    FakeTable* t = table(request_record.table_id);
    // A user without a seat has no value here, which equals no seat number, so they are refused
    // too. A refusal leaves the request in place for the manager to answer.
    if (t == nullptr || t->seat_of(*user) != t->manager_seat())
      return refused(403, "Only the table manager answers join requests.");
    join_requests.erase(it);
    const std::string decision = body.value("decision", "");
    Json result = {{"type", "notify"},
                   {"event", "table.join_request_result"},
                   {"decision", decision},
                   {"host_nickname", profile_of(*user).nickname}};
    // Approval seats nobody: the requester still has to join. At an idle table they may do so at
    // once; during a round they are put on the waiting list, and flush tells them when the table
    // is idle again.
    if (decision == "approve") {
      const bool running = t->phase() != FakeTable::Phase::idle;
      result["table_id"] = id_json(request_record.table_id);
      result["status"] = running ? "waiting" : "approved";
      if (running) waiting_for_round[request_record.table_id].push_back(request_record.requester);
    }
    presence_to(request_record.requester, std::move(result));
    return ok();
  }
  FakeTable* t = table(id);
  if (t == nullptr) return refused(404, "No such table.");
  if (action == "join") {
    // Read before the attempt and used only to word a refusal; the table itself decides whether
    // there is a seat. A refusal is still HTTP 200, with "ok" false.
    const bool running = t->phase() != FakeTable::Phase::idle && !t->seat_of(*user);
    const auto seat = join(id, *user);
    if (!seat)
      return ScriptedReply::json(
          200,
          {{"ok", false}, {"error", running ? "A round is being played." : "The table is full."}});
    return ok({{"seat_no", *seat}});
  }
  if (action == "leave") {
    leave(id, *user);
    return ok();
  }
  if (action == "decline") {
    // The host as the invitation named it: a whole number, or its decimal text.
    const auto host = body.find("host_id");
    std::optional<int> host_user;
    if (host != body.end() && host->is_number_integer()) host_user = host->get<int>();
    if (host != body.end() && host->is_string()) {
      const std::string text = host->get<std::string>();
      // At most nine digits, so the largest value, 999999999, fits an int.
      if (!text.empty() && text.size() < 10 &&
          text.find_first_not_of("0123456789") == std::string::npos)
        host_user = std::stoi(text);
    }
    if (host_user)
      presence_to(*host_user, {{"type", "notify"},
                               {"event", "invite.declined"},
                               {"user_nickname", body.value("user_nickname", "")}});
    return ok();
  }
  if (action == "request-join") {
    const std::string rid = std::to_string(next_request++);
    join_requests[rid] = {*user, id};
    const int manager = t->manager_seat();
    // A negative seat means there is no manager: nobody is notified, but the request is stored and
    // the caller still told to wait.
    if (manager >= 0)
      presence_to(t->seats()[static_cast<std::size_t>(manager)].user_id,
                  {{"type", "notify"},
                   {"event", "table.join_request"},
                   {"request_id", std::stoi(rid)},
                   {"requester_nickname", body.value("nickname", profile_of(*user).nickname)}});
    return ok({{"status", "waiting"}});
  }
  if (action == "chat") {
    if (!t->seat_of(*user)) return refused(403, "You have no seat at this table.");
    const auto nickname = body.find("sender_nickname");
    // No user is named, so deliver sends it to all the client users of the table.
    deliver(id, {TableOutgoing::Channel::table,
                 std::nullopt,
                 {{"type", "notify"},
                  {"event", "table.chat_message"},
                  {"sender_name", nickname != body.end() ? *nickname : Json(nullptr)},
                  {"message", body.value("message", "")}}});
    return ok();
  }
  return std::nullopt;
}

}  // namespace testsupport
