/*
 * Decides the answers of the friends routes from two stores, a set of friendships and a list of
 * requests, and leaves any other route to the caller by returning no value. Asking adds a pending
 * request, and accepting, declining or cancelling changes its status but keeps it in the list.
 * Accepting also adds the friendship, which unfriending removes. Listings are built afresh from
 * these stores for the asking user, with account details fetched through the caller's card_of.
 */
#include <testsupport/fakeserver/fake_friendships.h>

#include <algorithm>

namespace testsupport {

namespace {

using Json = nlohmann::ordered_json;

// Friendship has no direction, so both orders must give one key: (7, 3) and (3, 7) both become {3,
// 7}.
std::pair<int, int> pair_of(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// An id as a client sends it back: a whole number or its decimal text.
std::optional<int> id_in(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) {
    const std::string text = it->get<std::string>();
    // At most nine digits, so the largest text accepted, 999999999, still fits an int and
    // std::stoi can't throw. Signs, spaces and empty text give no id.
    if (!text.empty() && text.size() < 10 &&
        text.find_first_not_of("0123456789") == std::string::npos)
      return std::stoi(text);
  }
  return std::nullopt;
}

Json card_json(int id, const FakeFriendCard& card) {
  return {{"id", id},
          {"nickname", card.nickname},
          {"email", card.email},
          {"current_level", card.current_level}};
}

ScriptedReply done() { return ScriptedReply::json(200, {{"message", "Done."}}); }

}  // namespace

bool FakeFriendships::are_friends(int a, int b) const {
  return friendships_.count(pair_of(a, b)) != 0;
}

void FakeFriendships::make_friends(int a, int b) {
  if (a != b) friendships_.insert(pair_of(a, b));
}

// Takes the whole request body and reads its "request_id". An answered request is no longer found,
// so it can't be answered twice. The pointer goes into requests_ and holds only until the next
// push_back there.
FakeFriendships::Request* FakeFriendships::pending(const Json& request_id) {
  const auto id = id_in(request_id, "request_id");
  if (!id) return nullptr;
  for (Request& r : requests_)
    if (r.id == *id && r.status == "pending") return &r;
  return nullptr;
}

Json FakeFriendships::friends_listing(int user, const CardOf& card_of) const {
  Json friends = Json::array();
  std::set<int> friend_ids;
  for (const auto& [a, b] : friendships_) {
    if (a != user && b != user) continue;
    // For user 7 the pair {3, 7} gives friend 3.
    const int other = a == user ? b : a;
    const auto card = card_of(other);
    // An account without a card is left out, and since its id isn't kept in friend_ids, so are the
    // tables it hosts.
    if (!card) continue;
    friend_ids.insert(other);
    Json record = card_json(other, *card);
    record["online"] = online.count(other) != 0;
    record["in_table"] = seated.count(other) != 0;
    friends.push_back(std::move(record));
  }
  // Starts as an object so that no tables gives {} and not null.
  Json tables = Json::object();
  for (const FakeOpenTable& t : open_tables) {
    if (friend_ids.count(t.host_id) == 0) continue;
    tables[t.table_id] = {{"host_id", t.host_id},
                          {"host_nickname", t.host_nickname},
                          {"host_title_level", t.host_title_level},
                          {"table_status", t.playing ? "playing" : "waiting"}};
  }
  return {{"friends", friends}, {"table_available", tables}};
}

Json FakeFriendships::requests_listing(int user, bool received, const CardOf& card_of) const {
  Json out = Json::array();
  for (const Request& r : requests_) {
    // The inbox matches on the addressee and shows the asker; the outbox does the reverse.
    if (r.status != "pending" || (received ? r.to : r.from) != user) continue;
    const int other = received ? r.from : r.to;
    const auto card = card_of(other);
    if (!card) continue;
    out.push_back({{"id", r.id},
                   {received ? "from_user" : "to_user", card_json(other, *card)},
                   {"message", r.message},
                   {"status", r.status}});
  }
  return {{"requests", out}};
}

std::optional<ScriptedReply> FakeFriendships::answer(
    const std::string& route, const Json& body, int user, const CardOf& card_of,
    const std::function<std::optional<int>(const std::string&)>& user_of_email) {
  if (route == "/friends/") return ScriptedReply::json(200, friends_listing(user, card_of));
  if (route == "/friends/inbox/")
    return ScriptedReply::json(200, requests_listing(user, true, card_of));
  if (route == "/friends/outbox/")
    return ScriptedReply::json(200, requests_listing(user, false, card_of));
  if (route == "/friends/request-by-email/") {
    const auto it = body.find("email");
    const auto to =
        it != body.end() && it->is_string() ? user_of_email(it->get<std::string>()) : std::nullopt;
    if (to && *to != user && !are_friends(user, *to)) {
      const bool asked = std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) {
        // Compared as a pair, so if 3 has already asked 7, a request from 7 to 3 adds nothing.
        // Only pending requests block, so a declined one can be asked again.
        return r.status == "pending" && pair_of(r.from, r.to) == pair_of(user, *to);
      });
      if (!asked)
        requests_.push_back({next_request_++, user, *to, "pending", body.value("message", "")});
    }
    return ScriptedReply::json(200,
                               {{"message", "Friend request sent."}, {"exists", to.has_value()}});
  }
  if (route == "/friends/accept/" || route == "/friends/decline/") {
    Request* r = pending(body);
    // An unknown, already answered or foreign request changes nothing yet gets the same answer as
    // a successful one.
    if (r == nullptr || r->to != user) return done();
    const bool accepted = route == "/friends/accept/";
    r->status = accepted ? "accepted" : "declined";
    if (accepted) make_friends(r->from, r->to);
    return done();
  }
  if (route == "/friends/cancel/") {
    if (Request* r = pending(body); r != nullptr && r->from == user) r->status = "cancelled";
    return done();
  }
  if (route == "/friends/unfriend/") {
    if (const auto other = id_in(body, "friend_user_id")) friendships_.erase(pair_of(user, *other));
    return done();
  }
  return std::nullopt;
}

}  // namespace testsupport
