/*
 * Turns server JSON into the plain structs that the panel's rows are bound to. The listing
 * functions check the shape of the whole listing, then call the single-record function once for
 * each element they keep. No state lasts between calls.
 */
#include <buddyboard/friend_entries.h>

#include <algorithm>
#include <unordered_set>

namespace buddyboard {

namespace {

// The first of the nickname and the address that is a non-empty text, else "Unknown".
std::string name_of(const Json& record) {
  for (const char* key : {"nickname", "email"}) {
    if (auto text = text_of(record, key); text && !text->empty()) return *text;
  }
  return "Unknown";
}

}  // namespace

FriendEntry friend_entry(const Json& record) {
  FriendEntry e;
  e.user_id = id_of(record, "id");
  // With no nickname, the address serves as the name and is also kept in email, so the row still
  // counts as having an address.
  e.nickname = name_of(record);
  e.email = text_of(record, "email").value_or("");
  e.current_level = whole_of(record, "current_level", 1);
  e.online = truthy_of(record, "online");
  e.in_table = truthy_of(record, "in_table");
  return e;
}

RequestEntry request_entry(const Json& record, RowKind kind) {
  // Any kind but outbox reads "from_user". The request's own id comes from the outer record, the
  // person's fields from the nested one.
  const Json& user = record_of(record, kind == RowKind::outbox ? "to_user" : "from_user");
  RequestEntry e;
  e.request_id = id_of(record, "id");
  e.user_id = id_of(user, "id");
  e.nickname = name_of(user);
  e.email = text_of(user, "email").value_or("");
  e.current_level = whole_of(user, "current_level", 1);
  return e;
}

OpenTable open_table(const std::string& table_id, const Json& record) {
  OpenTable t;
  t.table_id = table_id;
  // An empty text counts as a missing one, so the struct's "waiting" stands; the host's nickname
  // below keeps its default likewise.
  if (auto status = text_of(record, "table_status"); status && !status->empty())
    t.table_status = *status;
  t.host_id = id_of(record, "host_id");
  if (auto name = text_of(record, "host_nickname"); name && !name->empty()) t.host_nickname = *name;
  t.host_email = text_of(record, "host_email").value_or("");
  // A level of 0 or none is the first title; one outside the titles is the nearest title.
  const long long level = whole_of(record, "host_title_level", 1);
  // So -3 gives 1, 7 stays 7 and 40 gives 13.
  t.host_title_level = level == 0 ? 1 : std::clamp(level, 1LL, TITLE_LEVELS);
  return t;
}

std::vector<FriendEntry> friend_entries(const Json& friends) {
  std::vector<FriendEntry> out;
  if (!friends.is_array()) return out;
  for (const Json& f : friends)
    if (f.is_object()) out.push_back(friend_entry(f));
  return out;
}

std::vector<RequestEntry> request_entries(const Json& requests, RowKind kind) {
  std::vector<RequestEntry> out;
  if (!requests.is_array()) return out;
  for (const Json& r : requests)
    if (r.is_object()) out.push_back(request_entry(r, kind));
  return out;
}

std::vector<OpenTable> open_tables(const Json& tables, const std::vector<std::string>& ids) {
  std::vector<OpenTable> out;
  if (!tables.is_object()) return out;
  std::unordered_set<std::string> taken;
  for (const std::string& id : ids) {
    const auto it = tables.find(id);
    // An id is marked as taken only once its table is found, and a repeated id fails the insert.
    // With ids b, x, b and tables a, b, this loop adds b and the next one adds a.
    if (it != tables.end() && taken.insert(id).second) out.push_back(open_table(id, *it));
  }
  for (const auto& [id, record] : tables.items())
    if (taken.count(id) == 0) out.push_back(open_table(id, record));
  return out;
}

}  // namespace buddyboard
