/*
 * Keeps the ticked friends in a plain vector and searches it linearly by same_id, so an id matches
 * whether it is a number or a text. set() upholds one entry per friend, on which the record built
 * by to_json() relies.
 */
#include <buddyboard/together_selection.h>

#include <algorithm>

namespace buddyboard {

void TogetherSelection::set(const Json& user_id, const std::string& nickname) {
  for (Entry& e : entries_) {
    if (same_id(e.user_id, user_id)) {
      // A renamed friend keeps the old place in the order.
      e.nickname = nickname;
      return;
    }
  }
  entries_.push_back({user_id, nickname});
}

bool TogetherSelection::remove(const Json& user_id) {
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return same_id(e.user_id, user_id); });
  return entries_.size() != before;
}

bool TogetherSelection::contains(const Json& user_id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return same_id(e.user_id, user_id); });
}

void TogetherSelection::keep_invitable(const std::vector<FriendEntry>& friends) {
  std::vector<Entry> kept;
  for (const Entry& e : entries_) {
    const auto listed = std::find_if(friends.begin(), friends.end(), [&](const FriendEntry& f) {
      // An entry without an id is skipped before it is dereferenced.
      return f.user_id && same_id(*f.user_id, e.user_id);
    });
    // Walking the selection, not the listing, keeps the ticking order and never adds a friend who
    // wasn't ticked.
    if (listed != friends.end() && !listed->in_table) kept.push_back({e.user_id, listed->nickname});
  }
  entries_ = std::move(kept);
}

Json TogetherSelection::to_json() const {
  Json out = Json::object();
  // Keys are texts, so 5 and "5" would share one; set() has already merged them.
  for (const Entry& e : entries_) out[id_text(e.user_id)] = e.nickname;
  return out;
}

}  // namespace buddyboard
