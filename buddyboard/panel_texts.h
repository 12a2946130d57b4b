// Every fixed text of the friends panel, its rows and its popups, in Chinese and English. A text
// is chosen when its widget is built or its message shown, by the panel's language: Chinese for
// "CHN", English for any other code, except where a text says otherwise.
#pragma once

#include <widgetry/two_language_text.h>

#include <string>

namespace buddyboard {

using widgetry::TwoLanguageText;

inline bool is_chinese(const std::string& language) { return language == "CHN"; }

namespace texts {

// The panel's own widgets.
inline constexpr TwoLanguageText EMAIL_HINT{"电子邮件", "Email"};
inline constexpr TwoLanguageText ADD_FRIEND{"添加好友", "Add Friend"};
inline constexpr TwoLanguageText REFER_GAME{"介绍游戏", "Refer Game"};
inline constexpr TwoLanguageText REFRESH_LIST{"刷新列表", "Refresh List"};
inline constexpr TwoLanguageText CREATE_TABLE{"创建牌桌", "Create Table"};
inline constexpr TwoLanguageText SELECT_TABLE{"选择牌桌", "Select Table"};
inline constexpr TwoLanguageText CLOSE{"关闭", "Close"};
// While a server call runs.
inline constexpr TwoLanguageText WAITING{"正在等待服务器……", "Waiting for the server..."};

// The list refresh. The three failure texts are English in both languages.
inline constexpr TwoLanguageText LOADED_PREFIX{"已加载 ", "Loaded "};
inline constexpr TwoLanguageText LOADED_SUFFIX{" 行记录", " records"};
inline constexpr const char* FAILED_FRIENDS = "Failed to load friends";
inline constexpr const char* FAILED_INBOX = "Failed to load inbox";
inline constexpr const char* FAILED_OUTBOX = "Failed to load outbox";

// Friend and table rows.
inline constexpr TwoLanguageText ACCEPT{"接受", "Accept"};
inline constexpr TwoLanguageText DECLINE{"拒绝", "Decline"};
inline constexpr TwoLanguageText CANCEL{"取消", "Cancel"};
inline constexpr TwoLanguageText UNFRIEND{"解除", "Unfriend"};
inline constexpr TwoLanguageText PLAY_TOGETHER{"一起玩", "Play ..."};
inline constexpr TwoLanguageText LEVEL_OPEN{" (等级: ", " (Level: "};
inline constexpr TwoLanguageText JOIN_TABLE{"加入牌桌", "Join Table"};
inline constexpr TwoLanguageText TABLE_HOST{"牌桌管理员：", "Table host: "};
inline constexpr TwoLanguageText HOST_TITLE{"管理员称号：", "Host title: "};
inline constexpr TwoLanguageText TABLE_STATUS{"牌桌状态：", "Table status: "};
inline constexpr TwoLanguageText STARTED{"已开局", "Started"};
inline constexpr TwoLanguageText WAITING_TABLE{"等待中", "Waiting"};

// Requests and the play-together selection.
inline constexpr TwoLanguageText INVITING_PREFIX{"邀请 ", "Inviting "};
inline constexpr TwoLanguageText INVITING_SUFFIX{" 一起玩。", " to play together."};
inline constexpr TwoLanguageText CANCELLED_PREFIX{"取消邀请 ", "Cancelled invitation for "};
inline constexpr TwoLanguageText CANCELLED_SUFFIX{" 一起玩。", "."};
inline constexpr TwoLanguageText ENTER_EMAIL{"请输入好友的电子邮件。",
                                             "Please enter your friend's email."};
inline constexpr TwoLanguageText ALREADY_FRIENDS{"你们已经是好友了。", "You are already friends."};
inline constexpr TwoLanguageText NO_EMAIL{"无法获取电子邮件。", "Failed to get email."};
inline constexpr const char* SEND_FAILED = "Failed to send request";
inline constexpr TwoLanguageText NOT_FOUND_PREFIX{"没有找到用户 ", "User "};
inline constexpr TwoLanguageText NOT_FOUND_SUFFIX{"", " not found"};
inline constexpr TwoLanguageText REQUEST_SENT{"已发送请求给 ", "Request sent to "};

// Tables. The closing text is English for "ENG" and Chinese otherwise.
inline constexpr TwoLanguageText SELECT_AT_LEAST_ONE{
    "请至少选择一个好友一起玩。", "Please select at least one friend to play together."};
inline constexpr TwoLanguageText TABLES_HEADING{"可选择加入的牌桌", "Tables with Available Seats"};
inline constexpr TwoLanguageText NO_TABLES{"暂时没有可以加入的牌桌。",
                                           "No available tables to join yet."};
inline constexpr TwoLanguageText PANEL_CLOSED{"好友面板已关闭。", "Friends panel closed."};

// The invitation notice and the referral popup.
inline constexpr TwoLanguageText INVITE_TITLE{"邀请好友", "Invite Friend"};
inline constexpr TwoLanguageText INVITE_PREFIX{"用户 ", "User "};
inline constexpr TwoLanguageText INVITE_SUFFIX{
    " 还没有注册。\n请先邀请他加入游戏。",
    " has not registered yet.\nPlease send invitation first."};
inline constexpr TwoLanguageText OK{"确定", "OK"};
inline constexpr TwoLanguageText REFER_TITLE{"推荐好友", "Refer Friends"};
inline constexpr TwoLanguageText REFER_PROMPT{"请输入好友的电子邮件",
                                              "Please enter your friend's email"};
inline constexpr TwoLanguageText CONFIRM{"确定", "Confirm"};
inline constexpr TwoLanguageText SUBJECT_PREFIX{"来自", "Invitation from "};
inline constexpr TwoLanguageText SUBJECT_SUFFIX{"的邀请", ""};
inline constexpr TwoLanguageText MESSAGE_HEAD{
    "您好！我正在玩岚钩扑克牌游戏，想邀请您一起玩。\n去这个网站下载游戏: ",
    "Hello! I'm playing the Tarnwick poker card game and would "
    "like to invite you to join me. \nDownload the game at: "};
inline constexpr TwoLanguageText MESSAGE_TAIL{
    "/?lang=zh-hans。\n注册后可以加我为好友。期待您的加入!\n--- 您的朋友： ",
    ". \nAfter registering, you can add me as a friend. Looking "
    "forward to your joining!\n--- Your friend: "};
// The product's download site: scheme and host, no trailing slash.
inline constexpr const char* DOWNLOAD_SITE = "https://www.tarnwick.com";
// A hand-off that did not reach a mail program.
inline constexpr TwoLanguageText MAIL_FAILED{
    "无法打开邮件程序，请手动发送邀请。",
    "Could not open your mail program. Please send the invitation "
    "yourself."};
inline constexpr TwoLanguageText NO_MAIL_APP{"没有找到邮件应用。",
                                             "No email app found on this device."};

}  // namespace texts

}  // namespace buddyboard
