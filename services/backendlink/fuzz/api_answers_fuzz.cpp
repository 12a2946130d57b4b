// The game server's answers as the API client reads them: every input is one answer (the first
// byte chooses the call, the second the status, the rest is the body) that a loopback server sends
// through the whole HTTP layer. The response keeps the status and the body; it holds JSON exactly
// when the body is JSON within the limits of a server answer, refuses it unread when it is deeper
// or larger, and every call gives the result its contract names for that answer: the server's
// record or the call's failure record, the tokens stored only from a whole sign-in answer, the
// kept profile only from a successful update.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/api_world.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using backendlink::ApiResponse;
using backendlink::Json;
using backendlink::PathId;
using backendlink::fuzzing::Answer;
using fuzz::require;

Json failure(const char* error) { return Json{{"ok", false}, {"message", ""}, {"error", error}}; }

const Json UNEXPECTED = Json{{"error", "An unexpected error occurred."}};

void check_response(const Answer& a, const ApiResponse& r) {
  require(r.status_code == a.status, "the status is the server's");
  require(r.is_json() == a.json.has_value(), "a body holds JSON exactly when it reads as JSON");
  if (a.json) require(r.data == *a.json, "the JSON is the body's value");
  // A text nested too deep is refused where it passes the limit, whatever follows there.
  const bool refused = !r.refusal.empty();
  require(!(refused && a.json), "a body within the limits is not refused");
  require(refused || a.json || !fuzz::is_json_text(a.body), "a body beyond the limits is refused");
  require(r.text == (refused ? std::string() : a.body), "the text is the body as sent");
}

// A record of the server's, or the offline record of an unexpected failure.
void check_record_call(const Answer& a, const ApiResponse& r) {
  if (!a.record()) {
    require(r.status_code == 0 && r.data == UNEXPECTED, "a body that is no record fails");
    return;
  }
  require(r.status_code == a.status && r.data == *a.json, "the server's record comes back");
}

void check_sign_in(const Answer& a, const ApiResponse& r, const backendlink::fuzzing::HeldTokens& t,
                   bool google) {
  const auto access = a.text("access_token");
  const auto refresh = a.text("refresh_token");
  const bool granted = (a.status == 200 || (google && a.status == 201)) && access && refresh;
  if (granted) {
    require(t.access == *access && t.refresh == *refresh, "a whole sign-in stores its tokens");
  } else {
    require(t.access == "held-access" && t.refresh == "held-refresh",
            "no other answer stores a token");
  }
  if (google || !a.record()) return check_record_call(a, r);
  if (a.status == 200) {
    require(granted ? r.status_code == 200 && r.data == *a.json : r.data == UNEXPECTED,
            "a sign-in answer without tokens fails");
  } else {
    require(r.status_code == 0 && r.data == Json{{"error", a.text("message").value_or("").empty()
                                                               ? std::string("Login failed")
                                                               : *a.text("message")}},
            "a refused sign-in gives the server's message");
  }
}

// The record under `key` of a successful answer, as the profile calls give it.
std::optional<Json> payload(const Answer& a, const char* key) {
  if (!a.ok_record()) return std::nullopt;
  const auto m = a.member(key);
  if (!m) return Json::object();
  if (m->is_null()) return std::nullopt;
  return m;
}

using Call = std::function<void(const Answer&, backendlink::Backendlink&,
                                backendlink::fuzzing::HeldTokens&)>;

const std::vector<Call>& calls() {
  static const std::vector<Call> all = {
      [](const Answer& a, auto& api, auto&) { check_response(a, api.request("GET", "/any/")); },
      [](const Answer& a, auto& api, auto&) {
        std::optional<Json> expected;
        if (a.ok_record()) {
          const auto p = a.member("payload");
          if (!p)
            expected = Json::object();
          else if (p->is_object())
            expected = p;
        }
        require(api.get_game_params() == expected, "the game parameters are the payload record");
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.get_leaderboard(20, false) ==
                    (a.ok_record() ? *a.json : failure("Failed to fetch leaderboard.")),
                "the leaderboard is the server's record");
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.join_game_table(PathId("t1")) ==
                    (a.ok_record() ? *a.json : failure("Failed to join game table.")),
                "a table answer is the server's record");
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.send_table_message(PathId("t1"), "Player", "hi") ==
                    (a.ok_record() ? *a.json : failure("Failed to send table message.")),
                "a chat answer is the server's record");
      },
      [](const Answer& a, auto& api, auto& tokens) {
        check_sign_in(a, api.login("a@example.com", "secret"), tokens, false);
      },
      [](const Answer& a, auto& api, auto& tokens) {
        check_sign_in(
            a,
            api.login_with_google_backend(
                "android", Json{{"code", "c"}, {"code_verifier", "v"}, {"redirect_uri", "u"}}),
            tokens, true);
      },
      [](const Answer& a, auto& api, auto& tokens) {
        const auto result = api.logout();
        require(result.has_value() == !(a.status >= 200 && a.status < 300),
                "only a refusal of the sign-out is reported");
        require(tokens.access.empty() && tokens.refresh.empty(), "a sign-out clears the tokens");
        if (result) {
          const auto message = a.text("message").value_or("");
          require(result->data == Json{{"error", message.empty() ? "Logout failed" : message}},
                  "a refused sign-out gives the server's message");
        }
      },
      [](const Answer& a, auto& api, auto&) {
        check_record_call(a, api.register_account("a@example.com", "secret"));
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.get_google_client_id(PathId("android")) ==
                    (a.status == 200 ? a.text("google_client_id") : std::nullopt),
                "the client id is the server's text");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto r = api.change_password("old", "new", "new");
        require(r.status_code == a.status && r.data == (a.record() ? *a.json : UNEXPECTED),
                "the password answer is a record");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto r = api.activate_session("device");
        require(r.status_code == a.status && r.data == (a.record() ? *a.json : UNEXPECTED),
                "the session answer is a record");
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.get_data_profile() == payload(a, "user"), "the profile is the user record");
      },
      [](const Answer& a, auto& api, auto&) {
        require(api.get_game_state() == payload(a, "user"), "the saved game is the user record");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto before = api.profile();
        const auto result = api.update_profile_settings({.language = "en"});
        require(result == payload(a, "profile"), "the update answers the profile record");
        require(api.profile() == (result ? result : before), "only a success replaces the profile");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto before = api.dataprofile();
        const auto result = api.update_game_progress(std::nullopt, true);
        require(result == payload(a, "profile"), "the progress answers the profile record");
        require(api.dataprofile() == (result ? result : before),
                "only a success replaces the progress");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto before = api.profile();
        const auto result = api.update_game_state({.game_state_id = "g1", .load_count = 2});
        require(result == payload(a, "profile"), "the saved-game update answers the profile");
        require(api.profile() == (result ? result : before), "only a success replaces the profile");
      },
      [](const Answer& a, auto& api, auto&) {
        const auto m = api.send_feedback("en", "subject", "message");
        const auto ok = a.member("ok");
        const bool thanked = ok && ((ok->is_boolean() && ok->get<bool>()) ||
                                    (ok->is_number() && ok->get<double>() == 1.0));
        require(m.message.empty() != thanked && m.error.empty() == thanked,
                "the feedback is thanked exactly when the server says ok");
      },
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  auto& world = backendlink::fuzzing::api_world();
  fuzz::Input input(data, size);
  const Call& call = calls()[input.choice(calls().size())];
  const Answer a = backendlink::fuzzing::next_answer(world, input);
  if (!a.arrives()) {
    backendlink::fuzzing::check_cut_short(world);
    return 0;
  }
  world.tokens.access = "held-access";
  world.tokens.refresh = "held-refresh";
  call(a, *world.api, world.tokens);
  return 0;
}
