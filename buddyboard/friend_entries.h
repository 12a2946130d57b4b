// The friends service's records as the panel's rows show them: a friend, a friend request
// received or sent, an open table. Each is read from the server's record with the panel's
// defaults, whatever the record holds.
#pragma once

#include <buddyboard/server_values.h>

#include <string>
#include <vector>

namespace buddyboard {

enum class RowKind { friend_row, inbox, outbox };

struct FriendEntry {
  ServerId user_id;
  std::string nickname;  // the nickname, else the e-mail address, else "Unknown"
  std::string email;
  long long current_level = 1;
  bool online = false;
  bool in_table = false;
};

struct RequestEntry {
  ServerId request_id;
  ServerId
      user_id;  // the other party: the sender of a received request, the addressee of a sent one
  std::string nickname;
  std::string email;
  long long current_level = 1;
};

struct OpenTable {
  std::string table_id;
  std::string table_status = "waiting";
  ServerId host_id;
  std::string host_nickname = "Player ";
  std::string host_email;
  long long host_title_level = 1;  // 1 to 13
  bool started() const { return table_status == "started"; }
};

inline constexpr long long TITLE_LEVELS = 13;

FriendEntry friend_entry(const Json& record);
// `kind` inbox reads the party under "from_user", outbox under "to_user".
RequestEntry request_entry(const Json& record, RowKind kind);
OpenTable open_table(const std::string& table_id, const Json& record);

// The entries of a listing; a listing that is not a list (or a mapping, for the tables) gives
// none, and elements that are not records are skipped.
std::vector<FriendEntry> friend_entries(const Json& friends);
std::vector<RequestEntry> request_entries(const Json& requests, RowKind kind);
// The tables in the order of `ids` (the server's), then any the ids leave out.
std::vector<OpenTable> open_tables(const Json& tables, const std::vector<std::string>& ids = {});

}  // namespace buddyboard
