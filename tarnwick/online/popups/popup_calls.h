// The server calls behind the three popups, made through the API client on a worker of the
// service host and answered on the GUI thread, as the table's wiring hands them to the popups.
#pragma once

#include <tarnwick/online/popups/chat_popup.h>
#include <tarnwick/online/popups/join_request_popup.h>

#include <services/backendlink/backendlink.h>

#include <functional>
#include <string>

namespace tarnwick::online {

// The user's nickname of the moment, read when the call is made (the settings' nickname, or the
// wiring's stand-in when it has none).
using NicknameNow = std::function<std::string()>;

// Declines the invitation; the answer is not read (a failure is logged by the API client).
std::function<void()> decline_call(backendlink::Backendlink& api, std::string table_id,
                                   backendlink::Json host_id, NicknameNow nickname);
RespondJoin respond_call(backendlink::Backendlink& api, backendlink::Json request_id);
// The message goes to the table joined when the popup opened.
SendChat chat_call(backendlink::Backendlink& api, std::string table_id, NicknameNow nickname);

// An answer's "ok" entry: false only when it is there and false; an answer without it counts as
// done.
bool answer_ok(const backendlink::Json& answer);

}  // namespace tarnwick::online
