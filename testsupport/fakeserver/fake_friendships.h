// The friendships the fake game server keeps between its accounts: a request by e-mail (received
// by the addressee, sent by the asker), its answers (accept, decline, cancel), unfriending, and
// the three listings built from them, with the open tables of the user's friends as the tables
// publish them. Used on the server thread under the server's lock.
#pragma once

#include <testsupport/fakeserver/scripted_reply.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A table as the friends listing offers it.
struct FakeOpenTable {
  std::string table_id;
  int host_id = 0;
  std::string host_nickname;
  int host_title_level = 1;
  bool playing = false;
};

// An account as the listings show it.
struct FakeFriendCard {
  std::string nickname;
  std::string email;
  int current_level = 1;
};

class FakeFriendships {
 public:
  using Json = nlohmann::ordered_json;
  using CardOf = std::function<std::optional<FakeFriendCard>(int user_id)>;

  // The answer of a friends route ("/friends/...") for `user`; no value for any other route. The
  // listings' answers are built from what is kept; `card_of` names the accounts and
  // `user_of_email` finds the addressee of a request.
  std::optional<ScriptedReply> answer(
      const std::string& route, const Json& body, int user, const CardOf& card_of,
      const std::function<std::optional<int>(const std::string&)>& user_of_email);

  bool are_friends(int a, int b) const;
  void make_friends(int a, int b);

  // Published by the tables: the open tables, and who sits at one.
  std::vector<FakeOpenTable> open_tables;
  std::set<int> seated;
  // Accounts with an activated device session.
  std::set<int> online;

 private:
  struct Request {
    int id = 0;
    int from = 0;
    int to = 0;
    std::string status = "pending";
    std::string message;
  };

  Json friends_listing(int user, const CardOf& card_of) const;
  Json requests_listing(int user, bool received, const CardOf& card_of) const;
  Request* pending(const Json& request_id);

  std::vector<Request> requests_;
  std::set<std::pair<int, int>> friendships_;  // (lower id, higher id)
  int next_request_ = 1;
};

}  // namespace testsupport
