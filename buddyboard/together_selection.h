// The play-together selection: the friends ticked to play together, user id to nickname, in the
// order they were ticked. It outlives the list's refreshes but keeps only friends who are still
// listed and can still be invited, so a table is never created for someone who is gone.
#pragma once

#include <buddyboard/friend_entries.h>

#include <string>
#include <vector>

namespace buddyboard {

class TogetherSelection {
 public:
  // Adds the friend, or gives an entry already there the new nickname.
  void set(const Json& user_id, const std::string& nickname);
  // False when the friend was not selected.
  bool remove(const Json& user_id);
  bool contains(const Json& user_id) const;
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // Keeps the friends listed in `friends` with an id and not at a table, under the nickname the
  // listing gives now; drops every other entry.
  void keep_invitable(const std::vector<FriendEntry>& friends);

  // The record the table is created with: user id (as text) to nickname.
  Json to_json() const;

 private:
  struct Entry {
    Json user_id;
    std::string nickname;
  };
  std::vector<Entry> entries_;
};

}  // namespace buddyboard
