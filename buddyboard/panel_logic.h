// The friends panel's decisions that need no widget: what a friend request is sent to, what the
// info line says after a request, a refresh or a tick.
#pragma once

#include <buddyboard/friend_entries.h>

#include <services/buddyline/buddyline.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace buddyboard {

// The text without the white space around it.
std::string trimmed(const std::string& text);

// The address a friend request goes to, or the text that refuses it.
struct SendTarget {
  std::optional<std::string> address;
  QString refusal;
};

// The panel's own Add Friend: the typed address without the white space around it.
SendTarget typed_send_target(const std::string& typed, bool chinese);
// A table row's Add Friend: refused when the host is a friend already or has no address; the
// address goes as it was given.
SendTarget host_send_target(const ServerId& host_id, const std::string& email,
                            const std::vector<Json>& friend_ids, bool chinese);

// What a friend request's answer means.
enum class SendOutcome { failed, no_account, sent };
struct SendReport {
  SendOutcome outcome = SendOutcome::failed;
  QString info;
};
SendReport send_report(const buddyline::ActionResult& result, const std::string& address,
                       bool chinese);

// The info line a refresh leaves: the failures of its calls when any failed, else the message
// of the answer that led to it (an accepted request, a sent one) when there is one, else the
// count of rows.
QString refresh_info(const std::vector<std::string>& failures, int rows,
                     const std::string& carried_message, bool chinese);

// The info line of a tick or an untick of a friend's play-together box.
QString together_info(bool ticked, const std::string& nickname, bool chinese);

// A server text for the info line: cut to a length the line can show.
QString info_text(const std::string& text);

}  // namespace buddyboard
