// The in-memory state behind the fake game server's default answers: accounts, issued tokens,
// device sessions, tables and the friends records, plus the answer of each endpoint when no test
// has scripted one. Used on the server thread under the server's lock.
#pragma once

#include <testsupport/fakeserver/fake_account_deletion.h>
#include <testsupport/fakeserver/fake_friendships.h>
#include <testsupport/fakeserver/http_request_parser.h>
#include <testsupport/fakeserver/scripted_reply.h>
#include <testsupport/fakeserver/token_pair.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

struct FakeAccount {
  int id = 0;
  std::string email;
  std::string password;
  nlohmann::ordered_json profile;  // the "user" record of the data profile
  nlohmann::ordered_json game_state = nlohmann::ordered_json::object();
};

class FakeWorld {
 public:
  explicit FakeWorld(std::string jwt_secret);

  int add_account(const std::string& email, const std::string& password,
                  const std::string& nickname);
  FakeAccount* account(int user_id);
  FakeAccount* account_by_email(const std::string& email);
  // Forgets the account and every refresh token issued to it.
  void remove_account(int user_id);

  TokenPair issue_tokens(int user_id);
  // An access token of the user whose "exp" lies `lifetime` from now (negative: already expired).
  std::string access_token(int user_id, std::chrono::seconds lifetime) const;
  std::optional<int> user_of_access_token(const std::string& token) const;
  std::optional<int> user_of_refresh_token(const std::string& token) const;
  // The user of the request's bearer token ("Authorization: Bearer <access token>").
  std::optional<int> signed_in_user(const HttpRequest& request) const;

  // A test has set a friends listing's answer: the listings give the fixed answers.
  bool fixed_friends_answers() const;

  // The default answer of the endpoint (404 for an unknown path).
  ScriptedReply answer(const HttpRequest& request);

  // The provider's side of Google sign-in: the code the provider would send back after the user
  // agreed, bound to the request's PKCE challenge and redirect URI. The code exchange accepts it
  // once, with a verifier whose SHA-256 (Base64url) is that challenge and the same redirect URI.
  std::string issue_google_code(const std::string& code_challenge, const std::string& redirect_uri);

  std::string jwt_secret;
  std::chrono::seconds access_lifetime{300};
  std::string server_version = "1.0.0";
  std::string google_email = "google.user@example.com";
  // The addresses the password-reset endpoint was asked for, in order.
  std::vector<std::string> password_reset_requests;
  // The deletions carried out, in order.
  std::vector<AccountDeletion> account_deletions;
  // The friendships between the accounts, and the tables the friends listing offers. The
  // listings are built from them while the fixed answers below are left as they start.
  FakeFriendships friendships;
  // Fixed answers of the friends listings, as the server would send them.
  nlohmann::ordered_json friends_answer = {{"friends", nlohmann::ordered_json::array()},
                                           {"table_available", nlohmann::ordered_json::object()}};
  nlohmann::ordered_json inbox_answer = {{"requests", nlohmann::ordered_json::array()}};
  nlohmann::ordered_json outbox_answer = {{"requests", nlohmann::ordered_json::array()}};

 private:
  ScriptedReply account_route(const HttpRequest& request, const std::string& route);
  ScriptedReply user_route(const HttpRequest& request, const std::string& route, FakeAccount& user);

  struct GoogleGrant {
    std::string code_challenge;
    std::string redirect_uri;
  };
  ScriptedReply google_exchange(const nlohmann::ordered_json& body);

  std::map<int, FakeAccount> accounts_;
  std::map<std::string, GoogleGrant> google_grants_;
  int next_google_code_ = 1;
  std::set<std::string> live_refresh_tokens_;
  int next_user_id_ = 1;
  int next_session_ = 1;
  int next_table_ = 100;
  mutable int next_jti_ = 1;  // makes every token unique
};

}  // namespace testsupport
