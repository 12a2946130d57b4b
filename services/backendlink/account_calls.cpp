// Sign-in, registration, sign-out, the Google exchange, password change and the device session.
// The request bodies of these calls hold passwords and tokens: none is ever logged.
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <tarnlog/logger.h>
#include <tarnlog/secrets.h>
#include <tarnlog/text_form.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace backendlink {

namespace {

// A missing value becomes JSON null, so its member still appears in the body that is sent.
Body optional_text(const std::optional<std::string>& v) { return v ? Body(*v) : Body(nullptr); }

// Throws when the member is missing, null or not a text, since value() gives null for the first
// two. It needs a caller with a catch block, as login() has.
std::string required_text(const ApiResponse& r, const char* key) {
  const Json v = r.value(key);
  if (!v.is_string()) throw std::runtime_error(std::string("the answer has no '") + key + "'");
  return v.get<std::string>();
}

// A proxy's error page or a body cut short: what the caller reads must be a record.
void require_record(const ApiResponse& r) {
  // The offline response passes this test, because its {"error": text} is a record as well; the
  // callers' status checks sort it out afterwards.
  if (!r.data->is_object()) throw std::runtime_error("the answer is not a JSON record");
}

// A response whose json() gives a record even when the server's body was not JSON.
ApiResponse with_record(ApiResponse r, const std::string& error) {
  // Replaces only the parsed data: status code, headers and raw text stay, so a 200 with an HTML
  // page comes back as status 200 with {"error": error}. A record from the server or the offline
  // response goes through unchanged.
  if (!r.data->is_object()) r.data = Json{{"error", error}};
  return r;
}

RequestOptions json_body(Body body) {
  RequestOptions o;
  o.json = std::move(body);
  return o;
}

}  // namespace

ApiResponse Backendlink::login(const std::string& email, const std::string& password,
                               const std::string& language,
                               const std::optional<std::string>& install_id) {
  // Declared outside the try block, so it lives through the request and also through the log line
  // of the catch block.
  const tarnlog::HeldSecret held(password);
  try {
    // The last argument, false, makes send() skip its sign-in check and the Authorization header;
    // with true, a user without tokens would get the "auth_required" response here.
    const ApiResponse r = request("POST", "/login/",
                                  json_body({{"email", email},
                                             {"password", password},
                                             {"language", language},
                                             {"install_id", optional_text(install_id)}}),
                                  false);
    require_record(r);
    if (r.status_code == 200) {
      // Both texts are read before anything is stored. If one is missing, required_text() throws,
      // no half pair is saved, and the caller gets the "unexpected_error" response.
      const std::string access = required_text(r, "access_token");
      const std::string refresh = required_text(r, "refresh_token");
      tokens_.save_tokens(access, refresh);
      return r;
    }
    TARN_LOG_ERROR(" Login failed: {}", json_log_text(*r.data));
    // The server's status is dropped here: a 401 with {"message": "Wrong password"} reaches the
    // caller as status 0 with {"error": "Wrong password"}. An offline record has no "message"
    // member, so it becomes "Login failed".
    return make_offline_response(text_or(r, "message", "Login failed"));
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Exception during login: {}", e.what());
    return offline("unexpected_error");
  }
}

std::optional<ApiResponse> Backendlink::logout() {
  // Done before the request, so send() finds no session id and leaves out X-Session-ID. The device
  // id is kept.
  set_session_id(std::nullopt);
  std::optional<ApiResponse> result;
  try {
    // Read inside the try block because the token store may throw. An empty token is not sent as a
    // member; the body is then an empty object.
    const std::string refresh = tokens_.refresh_token();
    const ApiResponse r =
        request("POST", "/logout/",
                json_body(refresh.empty() ? Body::object() : Body{{"refresh", refresh}}));
    // Servers answer 200 or 205; any 2xx means the refresh token was dropped.
    if (!r.ok()) {
      TARN_LOG_ERROR("Server logout failed: {}", json_log_text(*r.data));
      result = make_offline_response(text_or(r, "message", "Logout failed"));
    }
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Server logout failed: {}", e.what());
  }
  // A separate try block, so the local pair is cleared also when the server refused, gave no
  // answer or the code above threw. An error of the store itself is logged and does not reach the
  // caller.
  try {
    tokens_.clear_tokens();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Stored tokens could not be removed: {}", e.what());
  }
  TARN_LOG_INFO("Local tokens cleared. User logged out.");
  return result;
}

// Unlike login(), this hands back the server's own status and record for a refusal too, so the
// caller must test status_code. It stores no tokens; a new account still has to sign in. Only an
// exception or an answer that is no record turns into the "unexpected_error" response.
ApiResponse Backendlink::register_account(const std::string& email, const std::string& password,
                                          const std::optional<std::string>& nickname,
                                          const std::string& language) {
  const tarnlog::HeldSecret held(password);
  try {
    ApiResponse r = request("POST", "/register/",
                            json_body({{"email", email},
                                       {"password", password},
                                       {"nickname", optional_text(nickname)},
                                       {"language", language}}),
                            false);
    require_record(r);
    if (r.status_code == 200 || r.status_code == 201) {
      TARN_LOG_INFO("Registration successful");
    } else {
      TARN_LOG_ERROR("Registration failed: {}", json_log_text(*r.data));
    }
    return r;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR(" Exception during register: {}", e.what());
    return offline("unexpected_error");
  }
}

std::optional<std::string> Backendlink::get_google_client_id(const PathId& platform) {
  // The platform becomes part of the URL path, so only the text that segment() yields is put
  // there. Without one the call ends before any request is made.
  const auto segment = platform.segment();
  if (!segment) {
    TARN_LOG_ERROR("Refused a platform name that is not a plain token: {}",
                   tarnlog::repr(platform.text()));
    return std::nullopt;
  }
  const ApiResponse r = request("GET", "/auth/gclientid/" + *segment + "/", {}, false);
  // Covers the offline response as well, whose status is 0. A 200 whose body is not a record
  // passes this line but fails the next check, because value() then gives null.
  if (r.status_code != 200) return std::nullopt;
  const Json id = r.value("google_client_id");
  if (!id.is_string()) return std::nullopt;
  return id.get<std::string>();
}

ApiResponse Backendlink::login_with_google_backend(const std::string& platform,
                                                   const Json& callback_result,
                                                   const std::string& language,
                                                   const std::optional<std::string>& install_id) {
  // Without a "code" there is nothing to exchange, so no request is made. The callback's own
  // result goes back as the data of a status 0 response: {"error": "x"} in gives {"error": "x"}
  // out.
  if (!callback_result.is_object() || !callback_result.contains("code")) {
    ApiResponse r;
    r.data = callback_result;
    return r;
  }
  try {
    Body body = Body::object();
    // "code" is known to be present from the check above, so in practice this throws for the other
    // two, and the catch block below turns that into the "unexpected_error" response.
    for (const char* key : {"code", "code_verifier", "redirect_uri"}) {
      if (!callback_result.contains(key)) {
        throw std::runtime_error(std::string("the sign-in result has no '") + key + "'");
      }
      body[key] = callback_result.at(key);
    }
    body["install_id"] = optional_text(install_id);
    body["platform"] = platform;
    body["language"] = language;
    ApiResponse r = request("POST", "/auth/google/callback/", json_body(std::move(body)), false);
    require_record(r);
    if (r.status_code == 200 || r.status_code == 201) {
      const Json access = r.value("access_token");
      const Json refresh = r.value("refresh_token");
      // Tokens are stored only as a pair. Unlike in login(), a 200 or 201 without both texts is
      // not an error here: nothing is saved and the response is returned as it came.
      if (access.is_string() && refresh.is_string()) {
        tokens_.save_tokens(access.get<std::string>(), refresh.get<std::string>());
      }
      return r;
    }
    TARN_LOG_ERROR("Registration failed: {}", json_log_text(*r.data));
    return r;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR(" Exception during register: {}", e.what());
    return offline("unexpected_error");
  }
}

ApiResponse Backendlink::change_password(const std::string& current_password,
                                         const std::string& new_password,
                                         const std::string& confirm_password) {
  // One holder for each of the three texts, all alive until the function returns, so they span the
  // request and the logging after it.
  const tarnlog::HeldSecret held[] = {tarnlog::HeldSecret(current_password),
                                      tarnlog::HeldSecret(new_password),
                                      tarnlog::HeldSecret(confirm_password)};
  ApiResponse r = request("POST", "/auth/change_password_app/",
                          json_body({{"current_password", current_password},
                                     {"new_password", new_password},
                                     {"confirm_password", confirm_password}}));
  // Decides only which line is logged, without the server's text. The caller gets the response in
  // both cases and must judge it from the record.
  if (equals_true(r.value("ok"))) {
    TARN_LOG_INFO("Password changed successfully.");
  } else {
    TARN_LOG_ERROR("Password change failed.");
  }
  return with_record(std::move(r), get_localized_message("unexpected_error"));
}

ApiResponse Backendlink::activate_session(const std::optional<std::string>& device_id) {
  {
    // The inner block frees the mutex before request() runs. send() locks the same non-recursive
    // mutex to read the ids, so holding it longer would deadlock. The id is set first so that this
    // very request already carries it as X-Device-ID; no value removes the header.
    std::lock_guard lock(mutex_);
    device_id_ = device_id;
  }
  ApiResponse r = request("POST", "/session/activate/");
  const Json ok = r.value("ok");
  // Stricter than equals_true(): the number 1 does not count as success here. The test affects the
  // log alone, not the response.
  if (ok.is_boolean() && ok.get<bool>()) TARN_LOG_INFO("Session activated successfully.");
  return with_record(std::move(r), get_localized_message("unexpected_error"));
}

}  // namespace backendlink
