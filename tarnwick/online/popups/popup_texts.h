// The fixed texts of the online table's three popups (the table invitation, the join request and
// the table chat), in Chinese and English, and the values the popups show in their messages.
#pragma once

#include <widgetry/two_language_text.h>

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>

namespace tarnwick::online {

using widgetry::TwoLanguageText;

// Writes a text into the table's message line, in the language of that moment.
using ShowMessage = std::function<void(const TwoLanguageText& text)>;

namespace texts {

inline constexpr TwoLanguageText INVITE_TITLE{"一起玩", "Play together"};
inline constexpr TwoLanguageText INVITE_FIRST{" 邀请您一起玩！",
                                              " is inviting you to play together! "};
inline constexpr TwoLanguageText INVITE_SECOND{"您愿意加入吗？", "Do you want to join?"};
inline constexpr TwoLanguageText JOIN_TABLE{"加入牌桌", "Join Table"};
inline constexpr TwoLanguageText NEXT_TIME{"下次再说", "Next Time"};

inline constexpr TwoLanguageText REQUEST_TITLE{"请求加入牌桌", "Request to join"};
inline constexpr TwoLanguageText REQUEST_MESSAGE{" 请求加入您的牌桌一起玩！\n您批准吗？",
                                                 " requests to join your table! \nDo you approve?"};
inline constexpr TwoLanguageText ACCEPT{"接受", "Accept"};
inline constexpr TwoLanguageText REJECT{"拒绝", "Reject"};
inline constexpr TwoLanguageText APPROVE_FAILED{"批准加入请求出错了。",
                                                "Failed to approve join request."};
inline constexpr TwoLanguageText REJECT_FAILED{"拒绝加入请求出错了。",
                                               "Failed to reject join request."};

inline constexpr TwoLanguageText CHAT_TITLE{"发送消息", "Send a message"};
inline constexpr TwoLanguageText CHAT_PROMPT{
    "请输入您要发送的消息，限制100字以内。",
    "Please enter your message, limited to 100 characters."};
inline constexpr TwoLanguageText CHAT_NOTICE{
    "这个不是聊天窗口。\n请只发送重要消息给牌桌上的其他玩家！\n请使用礼貌、得体的语言。",
    "This is not a chat window! \nPlease only send important notice to other players in this "
    "table. \nPlease use respectful and considerate language."};
inline constexpr TwoLanguageText SEND{"发送", "Send"};
inline constexpr TwoLanguageText CANCEL{"取消", "Cancel"};
inline constexpr TwoLanguageText TOO_LONG{"消息太长了，请限制在100字以内。",
                                          "Message is too long, please limit to 100 characters."};
inline constexpr TwoLanguageText SEND_FAILED{"消息发送失败了。", "Failed to send message."};

}  // namespace texts

// A name the server sent, as a popup shows it: a text as it is (at most 64 code points), a
// number in its text form, and `fallback` for anything else or an empty text.
QString name_text(const nlohmann::json& value, const char* fallback);

}  // namespace tarnwick::online
