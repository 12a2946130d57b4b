/*
 * Holds the checks that compare each friends result with the raw answer it came from. Every entry
 * of the list makes one call on the client, then asks for the answer that was seen and works out
 * on its own what the result should be. Listings, actions and refusals have a check each, and the
 * friends listing is checked in place as it has two members to compare. All of them also require
 * that the results can be written out as text.
 */
#include <fuzz/fuzz_check.h>
#include <fuzz/json_expectation.h>
#include <services/buddyline/fuzz/friends_answer_checks.h>

#include <optional>
#include <string>

namespace buddyline::fuzzing {

namespace {

using backendlink::fuzzing::Answer;
using backendlink::fuzzing::AnswerSeen;
using fuzz::require;

// The error record of a status other than the one that succeeds. A body refused as too deep reads
// as no JSON and no text.
void friends_check_refusal(const Answer& a, const Json& error) {
  // A JSON body must come back unchanged, so nothing more is asked of its shape.
  if (a.json) {
    require(error == *a.json, "a refusal gives the server's record");
    return;
  }
  require(error.is_object() && error.value("message", "") == "Error " + std::to_string(a.status) &&
              error.contains("errors") && error.at("errors").is_string(),
          "a refusal that is no JSON gives its status and text");
  // The body's text as sent when it is UTF-8; otherwise what of it can be written out.
  const auto text = error.at("errors").get<std::string>();
  // An empty text is allowed for a refused body. A body that cannot be written out may have been
  // changed, so its text is not compared. In the remaining cases it must match byte for byte.
  require(text.empty() || text == a.body || !fuzz::dumps(Json(a.body)), "the text is the body's");
}

// The listing's list under `key`: the fallback when absent, no value when of another type.
std::optional<Json> friends_list_of(const Answer& a, const char* key, const Json& fallback) {
  const auto m = a.member(key);
  if (!m) return fallback;
  // No value here means that the listing must fail, while an absent member has already given the
  // fallback and lets it succeed.
  if (m->type() != fallback.type()) return std::nullopt;
  return m;
}

void friends_check_requests(const Answer& a, const RequestListing& l) {
  require(fuzz::dumps(l.requests) && (!l.error || fuzz::dumps(*l.error)),
          "the listing can be written out");
  // The expected list is worked out from the answer alone, without looking at the result, so both
  // sides of the comparison stay independent.
  const auto requests =
      a.status == 200 && a.record() ? friends_list_of(a, "requests", Json::array()) : std::nullopt;
  // Two rules in one: success goes with a whole record, and exactly one of success and error is
  // present.
  require(l.ok == requests.has_value() && l.ok != l.error.has_value(),
          "a listing succeeds exactly on a whole record");
  // On failure the list must be empty, so that no part of a bad answer is handed on.
  require(l.requests == requests.value_or(Json::array()), "the requests are the server's");
  // A failure on status 200 comes from the shape of the body and has an exception record, so the
  // refusal check would not fit it.
  if (!l.ok && a.status != 200) friends_check_refusal(a, *l.error);
}

void friends_check_action(const Answer& a, const ActionResult& r) {
  require(fuzz::dumps(r.record), "the action's record can be written out");
  const bool success = a.status >= 200 && a.status < 300;
  if (!success) {
    require(!r.ok, "an action fails on a status other than 2xx");
    friends_check_refusal(a, r.record);
    return;
  }
  const bool empty = a.body.empty();
  // On a 2xx the action fails only when the body has content that is not JSON. For instance, a 204
  // without a body succeeds and a 200 with a web page does not.
  require(r.ok == (a.json.has_value() || empty), "an action succeeds on a JSON or empty body");
  if (a.json) require(r.record == *a.json, "the action gives the server's record");
  if (!a.json && empty) require(r.record == Json::object(), "an empty body gives an empty record");
}

}  // namespace

const std::vector<FriendsCall>& friends_calls() {
  // Built on the first use and kept for the whole run, so the reference handed out stays valid.
  static const std::vector<FriendsCall> all = {
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto l = b.list_friends();
        // The answer is asked for after the call, as it is the call that brings it in. The other
        // entries keep the same order.
        const Answer& a = seen();
        require(
            fuzz::dumps(l.friends) && fuzz::dumps(l.tables) && (!l.error || fuzz::dumps(*l.error)),
            "the listing can be written out");
        std::optional<Json> friends;
        std::optional<Json> tables;
        if (a.status == 200 && a.record()) {
          friends = friends_list_of(a, "friends", Json::array());
          tables = friends_list_of(a, "table_available", Json::object());
        }
        // Both members must have the right type. A good friends list beside a tables member that
        // is a list still fails as a whole, and both results must then be empty.
        const bool ok = friends && tables;
        require(l.ok == ok && l.ok != l.error.has_value(),
                "the friends listing succeeds exactly on a whole record");
        require(l.friends == (ok ? *friends : Json::array()) &&
                    l.tables == (ok ? *tables : Json::object()),
                "the friends and tables are the server's");
        if (!ok && a.status != 200) friends_check_refusal(a, *l.error);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto l = b.list_inbox(false);
        friends_check_requests(seen(), l);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto l = b.list_outbox(true);
        friends_check_requests(seen(), l);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto r = b.send_friend_request("bo@example.com", "hi");
        friends_check_action(seen(), r);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto r = b.accept_request(Json(7));
        friends_check_action(seen(), r);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        // The id is text here and a number in the calls around it, so both forms are tried.
        const auto r = b.decline_request(Json("7"));
        friends_check_action(seen(), r);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto r = b.cancel_request(Json(7));
        friends_check_action(seen(), r);
      },
      [](const AnswerSeen& seen, Buddyline& b) {
        const auto r = b.unfriend(Json(12));
        friends_check_action(seen(), r);
      },
  };
  return all;
}

}  // namespace buddyline::fuzzing
