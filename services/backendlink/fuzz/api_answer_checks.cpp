/*
 * Makes each API call and compares its result with one worked out separately from the answer's
 * status and body. Every entry of the table runs its call first and asks seen() for the answer
 * only afterwards, so the answer may be one that is settled while the call runs. Rules shared by
 * several entries sit in the helpers above the table, and a mismatch ends in require. The sign-in
 * entries also need the token source to hold known values before they start.
 */
#include <fuzz/fuzz_check.h>
#include <fuzz/json_expectation.h>
#include <services/backendlink/fuzz/api_answer_checks.h>

#include <optional>
#include <string>

namespace backendlink::fuzzing {

namespace {

using fuzz::require;

// The shape expected of the leaderboard and table calls when they fail: ok is false, message is
// empty and error holds the call's own text.
Json api_failure(const char* error) {
  return Json{{"ok", false}, {"message", ""}, {"error", error}};
}

const Json API_UNEXPECTED = Json{{"error", "An unexpected error occurred."}};

// The response keeps the status and the body; it holds JSON exactly when the body is JSON within
// the limits of a server answer, and refuses it unread when it is deeper or larger.
void api_check_response(const Answer& a, const ApiResponse& r) {
  require(r.status_code == a.status, "the status is the server's");
  // Checked in both directions: JSON that the client missed fails here, and so does JSON it found
  // where none was expected.
  require(r.is_json() == a.json.has_value(), "a body holds JSON exactly when it reads as JSON");
  if (a.json) require(r.data == *a.json, "the JSON is the body's value");
  // A text nested too deep is refused where it passes the limit, whatever follows there.
  const bool refused = !r.refusal.empty();
  require(!(refused && a.json), "a body within the limits is not refused");
  // Text that is valid JSON but has no expected value went past a limit, so it must be refused.
  // Text that is not JSON may go either way, as the nesting limit can be hit before the syntax
  // error.
  require(refused || a.json || !fuzz::is_json_text(a.body), "a body beyond the limits is refused");
  require(refused || !a.too_large, "an answer larger than the cap is refused");
  require(r.text == (refused ? std::string() : a.body), "the text is the body as sent");
  // Headers are compared only when the answer recorded them.
  if (a.headers) require(r.headers == *a.headers, "the headers are the answer's");
}

// A record of the server's, or the offline record of an unexpected failure.
void api_check_record_call(const Answer& a, const ApiResponse& r) {
  if (!a.record()) {
    // The server's status is dropped here: even a 200 must come back as status 0 when its body is
    // no record.
    require(r.status_code == 0 && r.data == API_UNEXPECTED, "a body that is no record fails");
    return;
  }
  require(r.status_code == a.status && r.data == *a.json, "the server's record comes back");
}

void api_check_sign_in(const Answer& a, const ApiResponse& r, const HeldTokens& t, bool google) {
  const auto access = a.text("access_token");
  const auto refresh = a.text("refresh_token");
  // Both tokens must be present as well as the status; 201 counts for the Google sign-in alone.
  const bool granted = (a.status == 200 || (google && a.status == 201)) && access && refresh;
  if (granted) {
    require(t.access == *access && t.refresh == *refresh, "a whole sign-in stores its tokens");
  } else {
    // These literals must be what the token source held before the call, so a token stored by
    // mistake, or only one of the pair, shows up as a difference.
    require(t.access == "held-access" && t.refresh == "held-refresh",
            "no other answer stores a token");
  }
  // A Google answer that is a record but lacks a token still comes back as the server's record,
  // though nothing is stored. The password sign-in is stricter and goes on to the checks below.
  if (google || !a.record()) return api_check_record_call(a, r);
  if (a.status == 200) {
    require(granted ? r.status_code == 200 && r.data == *a.json : r.data == API_UNEXPECTED,
            "a sign-in answer without tokens fails");
  } else {
    // A missing or empty message falls back to the fixed text, and the status becomes 0 whatever
    // the server sent. A password sign-in answered with 201 lands here too, even with both tokens
    // in the body.
    require(r.status_code == 0 && r.data == Json{{"error", a.text("message").value_or("").empty()
                                                               ? std::string("Login failed")
                                                               : *a.text("message")}},
            "a refused sign-in gives the server's message");
  }
}

// The record under `key` of a successful answer, as the profile calls give it.
std::optional<Json> api_payload(const Answer& a, const char* key) {
  if (!a.ok_record()) return std::nullopt;
  const auto m = a.member(key);
  // A missing key and a null one differ: the first gives an empty object, the second nothing. Any
  // other value passes through whatever its type.
  if (!m) return Json::object();
  if (m->is_null()) return std::nullopt;
  return m;
}

}  // namespace

const std::vector<ApiCall>& api_calls() {
  // Built once and then shared. The answer targets pick an entry by index from the input, so
  // adding, removing or moving entries changes which call a saved input makes.
  static const std::vector<ApiCall> all = {
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto r = api.request("GET", "/any/");
        api_check_response(seen(), r);
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto params = api.get_game_params();
        const Answer& a = seen();
        std::optional<Json> expected;
        if (a.ok_record()) {
          // A missing payload gives an empty object, while one that is present but no object, null
          // included, leaves the expectation empty. This is narrower than api_payload, which lets
          // other types through.
          const auto p = a.member("payload");
          if (!p)
            expected = Json::object();
          else if (p->is_object())
            expected = p;
        }
        require(params == expected, "the game parameters are the payload record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto board = api.get_leaderboard(20, false);
        const Answer& a = seen();
        // The whole body is expected back, not one member of it.
        require(board == (a.ok_record() ? *a.json : api_failure("Failed to fetch leaderboard.")),
                "the leaderboard is the server's record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto joined = api.join_game_table(PathId("t1"));
        const Answer& a = seen();
        require(joined == (a.ok_record() ? *a.json : api_failure("Failed to join game table.")),
                "a table answer is the server's record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto sent = api.send_table_message(PathId("t1"), "Player", "hi");
        const Answer& a = seen();
        require(sent == (a.ok_record() ? *a.json : api_failure("Failed to send table message.")),
                "a chat answer is the server's record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens& tokens) {
        const auto r = api.login("a@example.com", "secret");
        api_check_sign_in(seen(), r, tokens, false);
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens& tokens) {
        const auto r = api.login_with_google_backend(
            "android", Json{{"code", "c"}, {"code_verifier", "v"}, {"redirect_uri", "u"}});
        api_check_sign_in(seen(), r, tokens, true);
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens& tokens) {
        const auto result = api.logout();
        const Answer& a = seen();
        // A result here means trouble: a 204 must return nothing, a 500 must return a record.
        require(result.has_value() == !(a.status >= 200 && a.status < 300),
                "only a refusal of the sign-out is reported");
        // Holds for a refused sign-out as well, so the user is signed out locally whatever the
        // server says.
        require(tokens.access.empty() && tokens.refresh.empty(), "a sign-out clears the tokens");
        if (result) {
          const auto message = a.text("message").value_or("");
          require(result->data == Json{{"error", message.empty() ? "Logout failed" : message}},
                  "a refused sign-out gives the server's message");
        }
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto r = api.register_account("a@example.com", "secret");
        api_check_record_call(seen(), r);
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto id = api.get_google_client_id(PathId("android"));
        const Answer& a = seen();
        // Only 200 counts; a 201 carrying the same text must give nothing.
        require(id == (a.status == 200 ? a.text("google_client_id") : std::nullopt),
                "the client id is the server's text");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto r = api.change_password("old", "new", "new");
        const Answer& a = seen();
        // Unlike api_check_record_call, the server's status is kept when the body is no record: a
        // 500 with such a body stays 500 and only the data is replaced.
        require(r.status_code == a.status && r.data == (a.record() ? *a.json : API_UNEXPECTED),
                "the password answer is a record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto r = api.activate_session("device");
        const Answer& a = seen();
        require(r.status_code == a.status && r.data == (a.record() ? *a.json : API_UNEXPECTED),
                "the session answer is a record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto profile = api.get_data_profile();
        require(profile == api_payload(seen(), "user"), "the profile is the user record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto saved = api.get_game_state();
        require(saved == api_payload(seen(), "user"), "the saved game is the user record");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        // The client lives on between inputs, so the profile may come from an earlier one; it is
        // read before the call to show that a failure leaves it as it was.
        const auto before = api.profile();
        const auto result = api.update_profile_settings({.language = "en"});
        require(result == api_payload(seen(), "profile"), "the update answers the profile record");
        require(api.profile() == (result ? result : before), "only a success replaces the profile");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        // This update lands in dataprofile(), not in profile().
        const auto before = api.dataprofile();
        const auto result = api.update_game_progress(std::nullopt, true);
        require(result == api_payload(seen(), "profile"),
                "the progress answers the profile record");
        require(api.dataprofile() == (result ? result : before),
                "only a success replaces the progress");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        // The saved-game update replaces profile(), the same copy the settings update writes.
        const auto before = api.profile();
        const auto result = api.update_game_state({.game_state_id = "g1", .load_count = 2});
        require(result == api_payload(seen(), "profile"),
                "the saved-game update answers the profile");
        require(api.profile() == (result ? result : before), "only a success replaces the profile");
      },
      [](const AnswerSeen& seen, Backendlink& api, HeldTokens&) {
        const auto m = api.send_feedback("en", "subject", "message");
        const auto ok = seen().member("ok");
        // Both true and the number 1 count as ok; 2 or the text "true" does not. The status plays
        // no part in this test.
        const bool thanked = ok && ((ok->is_boolean() && ok->get<bool>()) ||
                                    (ok->is_number() && ok->get<double>() == 1.0));
        // Exactly one of the two texts is filled: the message when thanked, the error otherwise.
        require(m.message.empty() != thanked && m.error.empty() == thanked,
                "the feedback is thanked exactly when the server says ok");
      },
  };
  return all;
}

}  // namespace backendlink::fuzzing
