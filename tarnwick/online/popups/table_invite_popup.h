// The popup of an invitation to a table: the host's name, Join Table and Next Time. Join Table
// closes it and enters the table as a guest; Next Time closes it and declines at the server. A
// popup left unanswered closes by itself after 60 seconds and sends nothing. Every invitation
// gets a popup of its own. GUI thread.
#pragma once

#include <tarnwick/settings/popup_look.h>

#include <widgetry/popup.h>

#include <QString>

#include <functional>

namespace tarnwick::online {

struct InviteAnswers {
  std::function<void()> join;     // enters the invitation's table as a guest
  std::function<void()> decline;  // tells the server, in the background; the answer is not read
};

inline constexpr double INVITE_SECONDS = 60;

// The host's name followed by the invitation, on two lines.
QString invitation_message(const QString& host_name, bool chinese);

// Opens the popup over `over`'s window (default: the application's window) and returns it; it
// deletes itself once closed.
widgetry::Popup* on_table_invite_popup(const settings::PopupLook& look, const QString& host_name,
                                       InviteAnswers answers, QWidget* over = nullptr);

}  // namespace tarnwick::online
