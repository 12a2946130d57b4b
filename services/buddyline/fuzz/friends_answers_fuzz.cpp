// The server's answers as the friends service reads them, through the API client and the whole
// HTTP layer (the first byte chooses the call, the second the status, the rest is the body). A
// listing succeeds exactly on status 200 with a record whose lists have the expected types, and
// gives those lists; an action succeeds exactly on a 2xx with a JSON or empty body; a failure gives
// the server's error record, or its status and text. Every record given can be written out again.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/api_world.h>
#include <services/buddyline/buddyline.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using backendlink::fuzzing::Answer;
using buddyline::Json;
using fuzz::require;

// The error record of a status other than the one that succeeds. A body refused as too deep reads
// as no JSON and no text.
void check_refusal(const Answer& a, const Json& error) {
  if (a.json) {
    require(error == *a.json, "a refusal gives the server's record");
    return;
  }
  require(error.is_object() && error.value("message", "") == "Error " + std::to_string(a.status) &&
              error.contains("errors") && error.at("errors").is_string(),
          "a refusal that is no JSON gives its status and text");
  // The body's text as sent when it is UTF-8; otherwise what of it can be written out.
  const auto text = error.at("errors").get<std::string>();
  require(text.empty() || text == a.body || !fuzz::dumps(Json(a.body)), "the text is the body's");
}

// The listing's list under `key`: the fallback when absent, no value when of another type.
std::optional<Json> list_of(const Answer& a, const char* key, const Json& fallback) {
  const auto m = a.member(key);
  if (!m) return fallback;
  if (m->type() != fallback.type()) return std::nullopt;
  return m;
}

void check_requests(const Answer& a, const buddyline::RequestListing& l) {
  require(fuzz::dumps(l.requests) && (!l.error || fuzz::dumps(*l.error)),
          "the listing can be written out");
  const auto requests =
      a.status == 200 && a.record() ? list_of(a, "requests", Json::array()) : std::nullopt;
  require(l.ok == requests.has_value() && l.ok != l.error.has_value(),
          "a listing succeeds exactly on a whole record");
  require(l.requests == requests.value_or(Json::array()), "the requests are the server's");
  if (!l.ok && a.status != 200) check_refusal(a, *l.error);
}

void check_action(const Answer& a, const buddyline::ActionResult& r) {
  require(fuzz::dumps(r.record), "the action's record can be written out");
  const bool success = a.status >= 200 && a.status < 300;
  if (!success) {
    require(!r.ok, "an action fails on a status other than 2xx");
    check_refusal(a, r.record);
    return;
  }
  const bool empty = a.body.empty();
  require(r.ok == (a.json.has_value() || empty), "an action succeeds on a JSON or empty body");
  if (a.json) require(r.record == *a.json, "the action gives the server's record");
  if (!a.json && empty) require(r.record == Json::object(), "an empty body gives an empty record");
}

using Call = std::function<void(const Answer&, buddyline::Buddyline&)>;

const std::vector<Call>& calls() {
  static const std::vector<Call> all = {
      [](const Answer& a, buddyline::Buddyline& b) {
        const auto l = b.list_friends();
        require(
            fuzz::dumps(l.friends) && fuzz::dumps(l.tables) && (!l.error || fuzz::dumps(*l.error)),
            "the listing can be written out");
        std::optional<Json> friends;
        std::optional<Json> tables;
        if (a.status == 200 && a.record()) {
          friends = list_of(a, "friends", Json::array());
          tables = list_of(a, "table_available", Json::object());
        }
        const bool ok = friends && tables;
        require(l.ok == ok && l.ok != l.error.has_value(),
                "the friends listing succeeds exactly on a whole record");
        require(l.friends == (ok ? *friends : Json::array()) &&
                    l.tables == (ok ? *tables : Json::object()),
                "the friends and tables are the server's");
        if (!ok && a.status != 200) check_refusal(a, *l.error);
      },
      [](const Answer& a, buddyline::Buddyline& b) { check_requests(a, b.list_inbox(false)); },
      [](const Answer& a, buddyline::Buddyline& b) { check_requests(a, b.list_outbox(true)); },
      [](const Answer& a, buddyline::Buddyline& b) {
        check_action(a, b.send_friend_request("bo@example.com", "hi"));
      },
      [](const Answer& a, buddyline::Buddyline& b) { check_action(a, b.accept_request(Json(7))); },
      [](const Answer& a, buddyline::Buddyline& b) {
        check_action(a, b.decline_request(Json("7")));
      },
      [](const Answer& a, buddyline::Buddyline& b) { check_action(a, b.cancel_request(Json(7))); },
      [](const Answer& a, buddyline::Buddyline& b) { check_action(a, b.unfriend(Json(12))); },
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  auto& world = backendlink::fuzzing::api_world();
  static buddyline::Buddyline friends(*world.api);
  fuzz::Input input(data, size);
  const Call& call = calls()[input.choice(calls().size())];
  const Answer a = backendlink::fuzzing::next_answer(world, input);
  if (!a.arrives()) {
    backendlink::fuzzing::check_cut_short(world);
    return 0;
  }
  call(a, friends);
  return 0;
}
