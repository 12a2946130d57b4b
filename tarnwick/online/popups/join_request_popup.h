// The popup of a request to join the table the user hosts: the requester's nickname, Accept and
// Reject. Either closes it and sends the decision; a failed answer is written into the table's
// message line. A popup left unanswered closes by itself after 30 seconds and decides nothing.
// Every request gets a popup of its own. GUI thread.
#pragma once

#include <tarnwick/online/popups/popup_texts.h>
#include <tarnwick/settings/popup_look.h>

#include <widgetry/popup.h>

#include <QString>

#include <functional>
#include <string>

namespace tarnwick::online {

// Sends "approve" or "reject" for this request, in the background; `done(ok)` runs on the GUI
// thread with false when the server refused or could not be reached.
using RespondJoin =
    std::function<void(const std::string& decision, std::function<void(bool ok)> done)>;

inline constexpr double JOIN_REQUEST_SECONDS = 30;

QString join_request_message(const QString& requester_nickname, bool chinese);

widgetry::Popup* on_join_request_popup(const settings::PopupLook& look,
                                       const QString& requester_nickname, RespondJoin respond,
                                       ShowMessage show_message, QWidget* over = nullptr);

}  // namespace tarnwick::online
