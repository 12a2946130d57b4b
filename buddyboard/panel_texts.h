// Every fixed text of the friends panel, its rows and its popups, in Chinese and English. A text
// is chosen when its widget is built or its message shown, by the panel's language: Chinese for
// "CHN", English for any other code, except where a text says otherwise.
#pragma once

#include <QString>

#include <string>

namespace buddyboard {

struct Text {
  const char* chinese;
  const char* english;
  QString in(bool use_chinese) const { return QString::fromUtf8(use_chinese ? chinese : english); }
};

inline bool is_chinese(const std::string& language) { return language == "CHN"; }

namespace texts {

// The panel's own widgets.
inline constexpr Text EMAIL_HINT{"电子邮件", "Email"};
inline constexpr Text ADD_FRIEND{"添加好友", "Add Friend"};
inline constexpr Text REFER_GAME{"介绍游戏", "Refer Game"};
inline constexpr Text REFRESH_LIST{"刷新列表", "Refresh List"};
inline constexpr Text CREATE_TABLE{"创建牌桌", "Create Table"};
inline constexpr Text SELECT_TABLE{"选择牌桌", "Select Table"};
inline constexpr Text CLOSE{"关闭", "Close"};
// While a server call runs.
inline constexpr Text WAITING{"正在等待服务器……", "Waiting for the server..."};

// The list refresh. The three failure texts are English in both languages.
inline constexpr Text LOADED_PREFIX{"已加载 ", "Loaded "};
inline constexpr Text LOADED_SUFFIX{" 行记录", " records"};
inline constexpr const char* FAILED_FRIENDS = "Failed to load friends";
inline constexpr const char* FAILED_INBOX = "Failed to load inbox";
inline constexpr const char* FAILED_OUTBOX = "Failed to load outbox";

// Friend and table rows.
inline constexpr Text ACCEPT{"接受", "Accept"};
inline constexpr Text DECLINE{"拒绝", "Decline"};
inline constexpr Text CANCEL{"取消", "Cancel"};
inline constexpr Text UNFRIEND{"解除", "Unfriend"};
inline constexpr Text PLAY_TOGETHER{"一起玩", "Play ..."};
inline constexpr Text LEVEL_OPEN{" (等级: ", " (Level: "};
inline constexpr Text JOIN_TABLE{"加入牌桌", "Join Table"};
inline constexpr Text TABLE_HOST{"牌桌管理员：", "Table host: "};
inline constexpr Text HOST_TITLE{"管理员称号：", "Host title: "};
inline constexpr Text TABLE_STATUS{"牌桌状态：", "Table status: "};
inline constexpr Text STARTED{"已开局", "Started"};
inline constexpr Text WAITING_TABLE{"等待中", "Waiting"};

// Requests and the play-together selection.
inline constexpr Text INVITING_PREFIX{"邀请 ", "Inviting "};
inline constexpr Text INVITING_SUFFIX{" 一起玩。", " to play together."};
inline constexpr Text CANCELLED_PREFIX{"取消邀请 ", "Cancelled invitation for "};
inline constexpr Text CANCELLED_SUFFIX{" 一起玩。", "."};
inline constexpr Text ENTER_EMAIL{"请输入好友的电子邮件。", "Please enter your friend's email."};
inline constexpr Text ALREADY_FRIENDS{"你们已经是好友了。", "You are already friends."};
inline constexpr Text NO_EMAIL{"无法获取电子邮件。", "Failed to get email."};
inline constexpr const char* SEND_FAILED = "Failed to send request";
inline constexpr Text NOT_FOUND_PREFIX{"没有找到用户 ", "User "};
inline constexpr Text NOT_FOUND_SUFFIX{"", " not found"};
inline constexpr Text REQUEST_SENT{"已发送请求给 ", "Request sent to "};

// Tables. The closing text is English for "ENG" and Chinese otherwise.
inline constexpr Text SELECT_AT_LEAST_ONE{"请至少选择一个好友一起玩。",
                                          "Please select at least one friend to play together."};
inline constexpr Text TABLES_HEADING{"可选择加入的牌桌", "Tables with Available Seats"};
inline constexpr Text NO_TABLES{"暂时没有可以加入的牌桌。", "No available tables to join yet."};
inline constexpr Text PANEL_CLOSED{"好友面板已关闭。", "Friends panel closed."};

// The invitation notice and the referral popup.
inline constexpr Text INVITE_TITLE{"邀请好友", "Invite Friend"};
inline constexpr Text INVITE_PREFIX{"用户 ", "User "};
inline constexpr Text INVITE_SUFFIX{" 还没有注册。\n请先邀请他加入游戏。",
                                    " has not registered yet.\nPlease send invitation first."};
inline constexpr Text OK{"确定", "OK"};
inline constexpr Text REFER_TITLE{"推荐好友", "Refer Friends"};
inline constexpr Text REFER_PROMPT{"请输入好友的电子邮件", "Please enter your friend's email"};
inline constexpr Text CONFIRM{"确定", "Confirm"};
inline constexpr Text SUBJECT_PREFIX{"来自", "Invitation from "};
inline constexpr Text SUBJECT_SUFFIX{"的邀请", ""};
inline constexpr Text MESSAGE_HEAD{
    "您好！我正在玩岚钩扑克牌游戏，想邀请您一起玩。\n去这个网站下载游戏: ",
    "Hello! I'm playing the Tarnwick poker card game and would "
    "like to invite you to join me. \nDownload the game at: "};
inline constexpr Text MESSAGE_TAIL{
    "/?lang=zh-hans。\n注册后可以加我为好友。期待您的加入!\n--- 您的朋友： ",
    ". \nAfter registering, you can add me as a friend. Looking "
    "forward to your joining!\n--- Your friend: "};
// The product's download site: scheme and host, no trailing slash.
inline constexpr const char* DOWNLOAD_SITE = "https://www.tarnwick.com";
// A hand-off that did not reach a mail program.
inline constexpr Text MAIL_FAILED{"无法打开邮件程序，请手动发送邀请。",
                                  "Could not open your mail program. Please send the invitation "
                                  "yourself."};
inline constexpr Text NO_MAIL_APP{"没有找到邮件应用。", "No email app found on this device."};

}  // namespace texts

}  // namespace buddyboard
