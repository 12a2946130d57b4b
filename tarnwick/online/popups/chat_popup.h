// The popup that sends a short notice to the players of the table: a text input of at most 100
// characters (code points, so 100 Chinese characters fit), the notice that it is not a chat
// window, Send and Cancel. Send posts the message and closes the popup once the answer is back;
// an empty message sends nothing, a too long one is refused in the table's message line and the
// popup stays open. It closes by itself 30 seconds after it opened. GUI thread.
#pragma once

#include <tarnwick/online/popups/popup_texts.h>
#include <tarnwick/settings/popup_look.h>

#include <widgetry/popup.h>

#include <QString>

#include <functional>
#include <string>

namespace tarnwick::online {

// Posts the message to the table under the user's nickname, in the background; `done(ok)` runs
// on the GUI thread, false when the server refused it or could not be reached.
using SendChat = std::function<void(const std::string& message, std::function<void(bool ok)> done)>;

inline constexpr double CHAT_SECONDS = 30;
inline constexpr qsizetype CHAT_MAX_CHARACTERS = 100;

enum class ChatCheck { empty, too_long, ok };
struct ChatMessage {
  ChatCheck check = ChatCheck::empty;
  QString text;  // without the white space around it
};
// The input's text as Send judges it; the limit counts code points.
ChatMessage chat_message(const QString& input);

widgetry::Popup* open_chat_popup(const settings::PopupLook& look, SendChat send,
                                 ShowMessage show_message, QWidget* over = nullptr);

}  // namespace tarnwick::online
