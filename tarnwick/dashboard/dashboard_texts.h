// The dashboard's fixed texts in Chinese and English, chosen by the language the dashboard was
// opened with ("CHN" Chinese, anything else English).
#pragma once

#include <widgetry/two_language_text.h>

namespace tarnwick::dashboard {

using widgetry::TwoLanguageText;

namespace texts {

// The entry and the dashboard itself.
inline constexpr TwoLanguageText LOADING{"正在加载用户面板...", "Loading dashboard..."};
// The Chinese string comes first and the English second in each pair, and callers pick one with
// in(chinese) or q(chinese). Swapping the two would still compile and show the wrong language.
inline constexpr TwoLanguageText NO_NETWORK_TITLE{"没有连接网络", "No Network Connection"};
inline constexpr TwoLanguageText NO_NETWORK{"无法读取用户数据。", "Unable to read user data."};
inline constexpr TwoLanguageText LOG_IN_FIRST{"请先登录以访问用户面板。",
                                              "Please log in first to access the dashboard."};
// The adjacent English literals are joined with nothing between them, so the space that ends a
// piece has to stay; without it this would read "open thedashboard".
inline constexpr TwoLanguageText NO_TOKEN{
    "登录已失效，请重新登录后再打开用户面板。",
    "Your sign-in has expired. Please log in again to open the "
    "dashboard."};
inline constexpr TwoLanguageText NO_PROFILE{
    "暂时无法读取用户资料，请稍后再试。",
    "Your profile could not be loaded. Please try again later."};
inline constexpr TwoLanguageText TITLE{"会员中心", "Dashboard"};
// Ends in a space in both languages so that a name can follow directly; a caller that puts its own
// space in between would double it.
inline constexpr TwoLanguageText HELLO{"你好, ", "Hello, "};
// Each side names its own language instead of translating the other, so the line tells the user
// which language is in force.
inline constexpr TwoLanguageText LANGUAGE{"当前语言: 简体中文", "Language: English"};
inline constexpr TwoLanguageText UPLOAD_AVATAR{"上传头像", "Upload Avatar"};
inline constexpr TwoLanguageText CHANGE_PASSWORD{"修改密码", "Change Password"};
inline constexpr TwoLanguageText SET_PASSWORD{"设置密码", "Set Password"};
inline constexpr TwoLanguageText FEEDBACK{"反馈意见", "Feedback"};
inline constexpr TwoLanguageText CLOSE{"关闭", "Close"};
// The Chinese says "delete account" in full while the English is just "Delete", so this cannot
// stand in for DELETE_TITLE, although their Chinese strings are equal.
inline constexpr TwoLanguageText DELETE{"删除账号", "Delete"};
inline constexpr TwoLanguageText CONFIRM{"确定", "Confirm"};
inline constexpr TwoLanguageText CANCEL{"取消", "Cancel"};

// The tabs.
inline constexpr TwoLanguageText TAB_STATS{"游戏数据", "Game Stats"};
inline constexpr TwoLanguageText TAB_FRIENDS{"好友管理", "Friends"};
// One string of five bullet lines parted by \n. Both languages hold the same five items in the
// same order, so an item added to one needs its counterpart in the other.
inline constexpr TwoLanguageText FRIEND_FEATURES{
    "•查看顶级玩家 \n•查看水平相近的玩家\n•管理好友名单 \n•推荐给好友 \n•和好友一起玩",
    "•Check top players \n•See who have similar skills \n•Manage friends \n•Refer game to "
    "friends \n•Play together with friends"};
inline constexpr TwoLanguageText LEADERBOARD{"排行榜", "Leaderboard"};
inline constexpr TwoLanguageText AROUND_ME{"排名相近", "Around Me"};
inline constexpr TwoLanguageText FRIENDS_PANEL{"好友面板", "Friends Panel"};

// The avatar upload.
inline constexpr TwoLanguageText PICK_IMAGE{"选择图片文件", "Select Image File"};
inline constexpr TwoLanguageText UPLOADING{"正在上传头像...", "Uploading the avatar..."};

// The leaderboard.
inline constexpr TwoLanguageText LOADING_LEADERBOARD{"正在加载排行榜...",
                                                     "Loading the leaderboard..."};
inline constexpr TwoLanguageText LOAD_FAILED{"无法加载数据。", "Failed to load data."};
// For an answer that arrived but holds nothing, as opposed to LOAD_FAILED.
// leaderboard_ui::has_results tells this case: {} and [] both give false.
inline constexpr TwoLanguageText DATA_EMPTY{"数据为空。", "Data is empty."};

// The friends panel.
inline constexpr TwoLanguageText FRIENDS_UNAVAILABLE{"暂时无法打开好友面板。",
                                                     "The friends panel cannot be opened now."};

// The feedback.
inline constexpr TwoLanguageText FEEDBACK_TITLE{"反馈意见", "Send Feedback"};
// send_feedback puts this into the message box, where the closing \n starts the user's own words
// on a new line. It counts as content, so on_send finds the message empty only once this text has
// been cleared.
inline constexpr TwoLanguageText FEEDBACK_MESSAGE{
    "您好！我对岚钩扑克牌游戏有一些反馈意见。\n",
    "Hello! I have some feedback regarding the Tarnwick poker card game.\n"};
// One text for both fields: on_send shows it whichever of the two is blank, on the message line
// and in the popup's status label.
inline constexpr TwoLanguageText FEEDBACK_EMPTY{"主题和内容不能为空。",
                                                "Subject and message cannot be empty."};
inline constexpr TwoLanguageText SENDING{"正在发送...", "Sending..."};

// The password change.
inline constexpr TwoLanguageText CURRENT{"当前密码", "Current:"};
// The English captions of the password fields carry a colon and the Chinese ones do not, so a
// colon added by the caller would be doubled in English.
inline constexpr TwoLanguageText NEW{"新密码", "New:"};
inline constexpr TwoLanguageText CONFIRM_PASSWORD{"确认密码", "Confirm:"};
inline constexpr TwoLanguageText SIGNED_OUT{
    "您已登出，重新登录后才能用此功能。",
    "You have been logged out. \nPlease log in again to use this "
    "feature."};
inline constexpr TwoLanguageText FIELDS_REQUIRED{"所有字段均不能为空。",
                                                 "All fields are required."};
inline constexpr TwoLanguageText PASSWORDS_DIFFER{"新密码和确认密码不匹配。",
                                                  "New password and confirmation do not match."};
inline constexpr TwoLanguageText PASSWORD_CHANGED{
    "密码修改成功，请重新登录。", "Password changed successfully. Please log in again."};
inline constexpr TwoLanguageText CHANGING_PASSWORD{"正在修改密码...", "Changing the password..."};
inline constexpr TwoLanguageText PASSWORD_NOT_CHANGED{
    "密码未能修改，请稍后再试。",
    "The password was not changed. Please try again "
    "later."};
inline constexpr TwoLanguageText LINK_SENT{
    "设置密码的链接已经发送到您的邮件。请设置并用新密码重新登录。",
    "A link to set your password has been sent to your email. \nPlease set and log in with your "
    "new password."};
inline constexpr TwoLanguageText LINK_NOT_SENT{
    "暂时无法发送设置密码的邮件。请稍后再试。",
    "Failed to send email for setting password. \n Please try "
    "again later."};
inline constexpr TwoLanguageText SENDING_LINK{"正在发送设置密码的邮件...",
                                              "Sending the e-mail for setting a password..."};

// The account deletion.
inline constexpr TwoLanguageText DELETE_TITLE{"删除账号", "Delete account"};
inline constexpr TwoLanguageText DELETE_QUESTION{
    "你确定要删除账号吗？\n删除后将丢失所有数据。",
    "Do you really want to delete your account? \nYou will "
    "lose all your data."};
inline constexpr TwoLanguageText DELETE_REASON{"请选择一个原因:", "Please choose a reason below:"};
inline constexpr TwoLanguageText DELETING{"正在删除账号...", "Deleting the account..."};
inline constexpr TwoLanguageText ACCOUNT_DELETED{"账号已删除...", "Account deleted..."};
// This and the next two texts all say that the account still exists, but for different reasons:
// the server refused, the deletion could not be confirmed, or no connection was made. Merging them
// would lose that difference for the user.
inline constexpr TwoLanguageText DELETE_REFUSED{
    "服务器没有删除账号，您的账号和数据都还在。",
    "The server did not delete the account. Your account and "
    "data are unchanged."};
inline constexpr TwoLanguageText DELETE_UNCONFIRMED{
    "无法确认账号已删除，什么都没有改变，请稍后再试。",
    "The deletion could not be confirmed. Nothing was "
    "changed; please try again later."};
inline constexpr TwoLanguageText DELETE_NO_ANSWER{
    "无法连接服务器，账号没有删除，请稍后再试。",
    "The server could not be reached. The account was not "
    "deleted; please try again later."};

}  // namespace texts

}  // namespace tarnwick::dashboard
