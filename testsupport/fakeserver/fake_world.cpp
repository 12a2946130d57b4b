/*
 * Plays the game's site in memory: it keeps accounts, tokens and profiles and answers HTTP
 * requests from them. A request passes through answer(), which tries the public pages, then the
 * calls that need no sign-in, and only then resolves the bearer token to an account for the
 * remaining calls. Password login and the Google exchange both end in issue_tokens. Access tokens
 * are checked by signature and expiry alone, while a refresh token must also be in the live set,
 * so logout and account removal end it. The code takes no lock, so access from several threads has
 * to be serialized by the caller.
 */
#include <testsupport/fakeserver/fake_jwt.h>
#include <testsupport/fakeserver/fake_world.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <ctime>
#include <iterator>

namespace testsupport {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::chrono::hours REFRESH_LIFETIME{24};
const std::string API = "/api";

// Seconds since the Unix epoch, the unit of a JWT's "exp".
long long now_seconds() { return static_cast<long long>(std::time(nullptr)); }

// A malformed body or one that isn't an object counts as empty, so handlers see missing fields and
// no exception.
Json body_json(const HttpRequest& request) {
  Json j = Json::parse(request.body, nullptr, false);
  return j.is_object() ? j : Json::object();
}

// A missing field and one that isn't a string both give an empty string, so callers can't tell
// them apart.
std::string text_of(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ScriptedReply ok(Json extra = Json::object()) {
  Json body = {{"ok", true}};
  body.update(extra);
  return ScriptedReply::json(200, body);
}

ScriptedReply not_found() { return ScriptedReply::json(404, {{"detail", "Not found."}}); }

// "/api/table/join/42/" with prefix "/api/table/join/" gives "42".
std::optional<std::string> id_after(const std::string& path, const std::string& prefix) {
  // Needs at least one character between the prefix and the closing slash: "/api/table/join/" has
  // no id, nor has "/api/table/join/42" without its last slash.
  if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + 1 || path.back() != '/') {
    return std::nullopt;
  }
  std::string id = path.substr(prefix.size(), path.size() - prefix.size() - 1);
  // A further slash means a longer route, such as "42/x", and not an id.
  if (id.find('/') != std::string::npos) return std::nullopt;
  return id;
}

}  // namespace

FakeWorld::FakeWorld(std::string secret) : jwt_secret(std::move(secret)) {}

// Compares with a world nobody has changed, so the default answers needn't be repeated here. One
// changed answer is enough to make user_route use the fixed answers for all the friends routes.
bool FakeWorld::fixed_friends_answers() const {
  static const FakeWorld untouched("");
  return friends_answer != untouched.friends_answer || inbox_answer != untouched.inbox_answer ||
         outbox_answer != untouched.outbox_answer;
}

// Does not look for an existing account with the address; the register route does that before it
// calls this.
int FakeWorld::add_account(const std::string& email, const std::string& password,
                           const std::string& nickname) {
  FakeAccount a;
  a.id = next_user_id_++;
  a.email = email;
  a.password = password;
  a.profile = {{"user_id", a.id},           {"email", email},
               {"nickname", nickname},      {"avatar", ""},
               {"language", "en"},          {"has_usable_password_flag", true},
               {"current_level", 1},        {"current_exp", 0},
               {"next_level_exp", 100},     {"current_title_level", 1},
               {"total_winning_rounds", 0}, {"total_losing_rounds", 0},
               {"best_winning_score", 0},   {"worst_losing_score", 0}};
  // Read before the account is moved into the map.
  const int id = a.id;
  accounts_.emplace(id, std::move(a));
  return id;
}

FakeAccount* FakeWorld::account(int user_id) {
  const auto it = accounts_.find(user_id);
  return it == accounts_.end() ? nullptr : &it->second;
}

// The match is exact, so "Ann@x" and "ann@x" are different accounts. Null when there is none.
FakeAccount* FakeWorld::account_by_email(const std::string& email) {
  for (auto& [id, a] : accounts_) {
    if (a.email == email) return &a;
  }
  return nullptr;
}

void FakeWorld::remove_account(int user_id) {
  accounts_.erase(user_id);
  for (auto it = live_refresh_tokens_.begin(); it != live_refresh_tokens_.end();) {
    // erase returns the next position, which keeps the loop valid. An expired token names no user
    // and so stays in the set, but it is refused on use anyway. Access tokens still verify after
    // the removal; answer() refuses them because the account is gone.
    it = user_of_refresh_token(*it) == user_id ? live_refresh_tokens_.erase(it) : std::next(it);
  }
}

// The running "jti" makes two tokens differ even when they are issued to one user in the same
// second. A lifetime of zero or less gives a token that is already expired.
std::string FakeWorld::access_token(int user_id, std::chrono::seconds lifetime) const {
  return make_jwt({{"token_type", "access"},
                   {"user_id", user_id},
                   {"exp", now_seconds() + lifetime.count()},
                   {"jti", "a" + std::to_string(next_jti_++)}},
                  jwt_secret);
}

TokenPair FakeWorld::issue_tokens(int user_id) {
  TokenPair pair;
  pair.access = access_token(user_id, access_lifetime);
  pair.refresh = make_jwt({{"token_type", "refresh"},
                           {"user_id", user_id},
                           {"exp", now_seconds() + std::chrono::seconds(REFRESH_LIFETIME).count()},
                           {"jti", "r" + std::to_string(next_jti_++)}},
                          jwt_secret);
  // Only tokens in this set can be refreshed; a valid signature alone isn't enough.
  live_refresh_tokens_.insert(pair.refresh);
  return pair;
}

std::optional<int> FakeWorld::user_of_access_token(const std::string& token) const {
  const auto claims = verify_jwt(token, jwt_secret);
  // Keeps a refresh token, signed with the same secret, from being used as an access token.
  if (!claims || claims->value("token_type", "") != "access") return std::nullopt;
  const auto exp = claims->find("exp");
  // A token is expired from the very second in "exp": with "exp" 1000 it works at 999 and not at
  // 1000. One without a numeric "exp" is refused.
  if (exp == claims->end() || !exp->is_number() || exp->get<long long>() <= now_seconds()) {
    return std::nullopt;
  }
  return claims->value("user_id", 0);
}

// Checks the live set first, so a token that was logged out fails even though its signature and
// expiry are still good. A missing "exp" reads as 0 and counts as expired.
std::optional<int> FakeWorld::user_of_refresh_token(const std::string& token) const {
  if (!live_refresh_tokens_.count(token)) return std::nullopt;
  const auto claims = verify_jwt(token, jwt_secret);
  if (!claims || claims->value("exp", 0LL) <= now_seconds()) return std::nullopt;
  return claims->value("user_id", 0);
}

// The scheme must be written exactly "Bearer " with one space. The result is the id in the token;
// whether that account still exists is for the caller to check.
std::optional<int> FakeWorld::signed_in_user(const HttpRequest& request) const {
  const std::string auth = request.header("Authorization");
  const std::string bearer = "Bearer ";
  if (auth.rfind(bearer, 0) != 0) return std::nullopt;
  return user_of_access_token(auth.substr(bearer.size()));
}

// The order decides who needs to sign in: whatever is answered before the token check is open to
// everybody, and an unknown route under "/api/" gives 401 to a stranger and 404 only to a
// signed-in user.
ScriptedReply FakeWorld::answer(const HttpRequest& request) {
  const std::string& path = request.path;
  if (path == "/health/") return ScriptedReply::json(200, {{"status", "ok"}});
  if (path == "/version/") return ScriptedReply::text(200, server_version + "\n");
  if (path == "/auth/password-reset/") {
    // The site says the same whether or not an account has the address.
    password_reset_requests.push_back(text_of(body_json(request), "email"));
    return ScriptedReply::json(
        200, {{"message", "If the address is registered, an e-mail is on its way."}});
  }
  if (path.rfind(API + "/", 0) != 0) return not_found();
  // Keeps the slash after the prefix, so "/api/login/" becomes "/login/".
  const std::string route = path.substr(API.size());
  if (ScriptedReply r = account_route(request, route); r.status != 0) return r;

  const auto user_id = signed_in_user(request);
  // A good token whose account has been removed ends up null here and gets the same 401 as no
  // token.
  FakeAccount* user = user_id ? account(*user_id) : nullptr;
  if (!user) {
    return ScriptedReply::json(401, {{"detail", "Authentication credentials were not provided."}});
  }
  return user_route(request, route, *user);
}

// The endpoints that need no sign-in; status 0 when the route is not one of them.
ScriptedReply FakeWorld::account_route(const HttpRequest& request, const std::string& route) {
  const Json body = body_json(request);
  if (route == "/ping/") return ok();
  if (route == "/login/") {
    FakeAccount* a = account_by_email(text_of(body, "email"));
    // An unknown address and a wrong password get the same answer.
    if (!a || a->password != text_of(body, "password")) {
      return ScriptedReply::json(401, {{"message", "Invalid email or password."}});
    }
    const TokenPair pair = issue_tokens(a->id);
    return ScriptedReply::json(200, {{"access_token", pair.access},
                                     {"refresh_token", pair.refresh},
                                     {"message", "Login successful."}});
  }
  if (route == "/register/") {
    // Field errors come under "error", every field's messages at once.
    const std::string email = text_of(body, "email");
    const std::string password = text_of(body, "password");
    Json errors = Json::object();
    if (email.find('@') == std::string::npos) {
      errors["email"] = {"Enter a valid email address."};
    } else if (account_by_email(email)) {
      errors["email"] = {"An account with this e-mail already exists."};
    }
    // One message per password at most: "1234567" is only too short, while "12345678" is long
    // enough and refused as numeric.
    if (password.size() < 8) {
      errors["password"] = {"This password is too short. It must contain at least 8 characters."};
    } else if (password.find_first_not_of("0123456789") == std::string::npos) {
      errors["password"] = {"This password is entirely numeric."};
    }
    if (text_of(body, "nickname").size() > 20) {
      errors["nickname"] = {"Ensure this field has no more than 20 characters."};
    }
    // All fields are checked before this point, so a refused registration names every bad field
    // and creates no account.
    if (!errors.empty()) {
      return ScriptedReply::json(400, {{"message", "Registration failed."}, {"error", errors}});
    }
    // Registering issues no tokens; the client logs in afterwards.
    add_account(email, password, text_of(body, "nickname"));
    return ScriptedReply::json(201, {{"message", "Registration successful."}});
  }
  if (route == "/token/refresh/") {
    const auto user = user_of_refresh_token(text_of(body, "refresh"));
    if (!user) return ScriptedReply::json(401, {{"detail", "Token is invalid or expired"}});
    // Only a new access token is given. The refresh token is not replaced and can be used again
    // until it expires or is logged out.
    return ScriptedReply::json(200, {{"access", access_token(*user, access_lifetime)}});
  }
  if (route == "/logout/") {
    // Erasing a token that isn't in the set does nothing, so a repeated logout succeeds as well.
    live_refresh_tokens_.erase(text_of(body, "refresh"));
    // The token manager's own notice carries no authorization and expects 200.
    return request.header("Authorization").empty() ? ok() : ScriptedReply::empty(205);
  }
  // "/auth/gclientid/web/" gives "fake-web-client-id".
  if (const auto platform = id_after(route, "/auth/gclientid/")) {
    return ScriptedReply::json(200, {{"google_client_id", "fake-" + *platform + "-client-id"}});
  }
  if (route == "/auth/google/callback/") return google_exchange(body);
  return ScriptedReply::empty(0);
}

std::string FakeWorld::issue_google_code(const std::string& code_challenge,
                                         const std::string& redirect_uri) {
  const std::string code = "4/fake-google-code-" + std::to_string(next_google_code_++);
  // Remembers what the sign-in began with, for google_exchange to compare with what the client
  // sends later.
  google_grants_[code] = {code_challenge, redirect_uri};
  return code;
}

// Plays the token side of an OAuth sign-in with PKCE: the code must be one issued here, the
// verifier must hash to the challenge stored with it, and the redirect address must be the same.
// Only then are tokens issued.
ScriptedReply FakeWorld::google_exchange(const Json& body) {
  const std::string code = text_of(body, "code");
  if (code.empty()) return ScriptedReply::json(400, {{"error", "Missing authorization code."}});
  const auto grant = google_grants_.find(code);
  if (grant == google_grants_.end()) return ScriptedReply::json(400, {{"error", "invalid_grant"}});
  // Copied, as the grant is erased next. Erasing comes before the checks, so a failed attempt uses
  // up the code too, and a second try with the right verifier gets "invalid_grant".
  const GoogleGrant expected = grant->second;
  google_grants_.erase(grant);  // a code is good for one exchange
  const QByteArray verifier = QByteArray::fromStdString(text_of(body, "code_verifier"));
  // The S256 form of the challenge: the 32-byte SHA-256 hash in URL-safe base64 without padding,
  // 43 characters long. With padding or the ordinary alphabet it would not match a client's
  // challenge.
  const std::string challenge =
      QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
          .toStdString();
  if (verifier.isEmpty() || challenge != expected.code_challenge) {
    return ScriptedReply::json(400, {{"error", "invalid_grant: the code verifier does not match"}});
  }
  if (text_of(body, "redirect_uri") != expected.redirect_uri) {
    return ScriptedReply::json(400, {{"error", "redirect_uri_mismatch"}});
  }
  FakeAccount* a = account_by_email(google_email);
  // The first exchange creates the account; later ones find it by its address and sign in to the
  // same id.
  const int id = a ? a->id : add_account(google_email, "", "Google User");
  const TokenPair pair = issue_tokens(id);
  return ScriptedReply::json(200, {{"access_token", pair.access}, {"refresh_token", pair.refresh}});
}

ScriptedReply FakeWorld::user_route(const HttpRequest& request, const std::string& route,
                                    FakeAccount& user) {
  const Json body = body_json(request);
  if (route == "/session/activate/") {
    // Activating a session is what makes the user show as online to the friendships.
    friendships.online.insert(user.id);
    return ok({{"session_id", "session-" + std::to_string(next_session_++)}});
  }
  if (route == "/auth/change_password_app/") {
    if (text_of(body, "current_password") != user.password) {
      return ScriptedReply::json(
          400, {{"ok", false}, {"non_field_errors", {"The current password is wrong."}}});
    }
    user.password = text_of(body, "new_password");
    return ok({{"message", "Password changed."}});
  }
  if (route == "/gameparams/") {
    return ScriptedReply::json(
        200, {{"payload", {{"game", Json::object()}, {"ui", {{"num_leaderboard_entries", 20}}}}}});
  }
  if (route == "/leaderboard/" || route == "/leaderboard/aroundme/") {
    return ScriptedReply::json(200, {{"results_by_category", Json::object()}});
  }
  if (route == "/dataprofile/") return ScriptedReply::json(200, {{"user", user.profile}});
  if (route == "/profile/update/" || route == "/profile/progress/") {
    Json changes = body;
    // Taken out so that it isn't stored as a profile field. The other fields overwrite those of
    // the same name, and fields not sent keep their values.
    changes.erase("bonus_exp");
    user.profile.update(changes);
    return ScriptedReply::json(200, {{"profile", user.profile}});
  }
  if (route == "/profile/gamestate/") {
    // PATCH merges the body into the stored state and returns it under "profile"; other methods
    // only read it and return it under "user".
    if (request.method == "PATCH") {
      user.game_state.update(body);
      return ScriptedReply::json(200, {{"profile", user.game_state}});
    }
    return ScriptedReply::json(200, {{"user", user.game_state}});
  }
  if (route == "/feedback/") return ok();
  if (route == ACCOUNT_DELETION_ROUTE) return account_deletion_answer(*this, request, user.id);
  if (route == "/me/avatar/")
    return ok({{"avatar", "avatars/" + std::to_string(user.id) + ".png"}});
  // These table answers are fixed and keep no table: a join gets seat 1 whatever the id, and only
  // the table number counts up.
  if (route == "/table/create/") return ok({{"table_id", next_table_++}, {"seat_no", 0}});
  if (id_after(route, "/table/join/")) return ok({{"seat_no", 1}});
  if (id_after(route, "/table/request-join/")) return ok({{"status", "waiting"}});
  for (const char* prefix :
       {"/table/leave/", "/table/decline/", "/table/respond-join/", "/table/chat/"}) {
    if (id_after(route, prefix)) return ok();
  }
  // The live friendships answer only while no test has set a fixed answer. They reach accounts
  // through the two lookups below, which give no value for an unknown user or address.
  if (route.rfind("/friends/", 0) == 0 && !fixed_friends_answers()) {
    const auto card_of = [this](int id) -> std::optional<FakeFriendCard> {
      const FakeAccount* a = account(id);
      if (a == nullptr) return std::nullopt;
      return FakeFriendCard{a->profile.value("nickname", ""), a->email,
                            a->profile.value("current_level", 1)};
    };
    const auto user_of_email = [this](const std::string& email) -> std::optional<int> {
      const FakeAccount* a = account_by_email(email);
      return a != nullptr ? std::optional<int>(a->id) : std::nullopt;
    };
    // No value means the friendships don't handle this route, and it falls through to the fixed
    // answers.
    if (auto r = friendships.answer(route, body, user.id, card_of, user_of_email)) return *r;
  }
  if (route == "/friends/") return ScriptedReply::json(200, friends_answer);
  if (route == "/friends/inbox/") return ScriptedReply::json(200, inbox_answer);
  if (route == "/friends/outbox/") return ScriptedReply::json(200, outbox_answer);
  if (route == "/friends/request-by-email/") {
    // Nothing is stored here; "exists" only tells whether the address has an account.
    return ScriptedReply::json(200,
                               {{"message", "Friend request sent."},
                                {"exists", account_by_email(text_of(body, "email")) != nullptr}});
  }
  for (const char* action :
       {"/friends/accept/", "/friends/decline/", "/friends/cancel/", "/friends/unfriend/"}) {
    if (route == action) return ScriptedReply::json(200, {{"message", "Done."}});
  }
  return not_found();
}

}  // namespace testsupport
