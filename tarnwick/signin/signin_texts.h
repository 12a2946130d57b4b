// Every fixed text of the sign-in, in Chinese and English, chosen by the interface language at
// the moment it is shown (or, in the popup, when the popup is built).
#pragma once

#include <widgetry/two_language_text.h>

namespace tarnwick::signin {

using widgetry::TwoLanguageText;

namespace texts {

// The sign-in popup and the sign-out confirmation.
inline constexpr TwoLanguageText LOGOUT_QUESTION{
    "你已经登录，你现在要登出游戏吗？\n登出后将无法访问服务器数据。",
    "You are logged in. Do you want to log out? \nYou will lose access to data on the server."};
// Both members are plain strings, so a swapped pair still compiles: Chinese goes first, English
// second, in each constant here.
inline constexpr TwoLanguageText YES{"是", "Yes"};
inline constexpr TwoLanguageText NO{"否", "No"};
inline constexpr TwoLanguageText LOGOUT_TITLE{"登出游戏", "Log out"};
inline constexpr TwoLanguageText LOGIN_TITLE{"登录/注册 保存游戏数据",
                                             "Login/Register to save game data"};
inline constexpr TwoLanguageText LOGIN{"登录", "Login"};
// The line break sits in the English text alone. A label showing this message has to fit one
// Chinese line or two English ones.
inline constexpr TwoLanguageText FIRST_MESSAGE{
    "如果还不是会员，请先注册或用其他方式登录。",
    "If not a member yet, please register first\nor sign in with other methods."};
inline constexpr TwoLanguageText REGISTER{"注册", "Register"};
// This pair holds image file names instead of words. It is picked by language like the rest, so a
// renamed picture has to be renamed here too.
inline constexpr TwoLanguageText GOOGLE_IMAGE{"google_signin_cn.png", "google_signin.png"};
inline constexpr TwoLanguageText FORGOT{"忘记密码", "Forgot password"};
inline constexpr TwoLanguageText HOW{"游戏规则", "How to play"};
inline constexpr TwoLanguageText TERMS{"游戏条款", "Game Terms"};
inline constexpr TwoLanguageText CLOSE{"关闭", "Close"};
inline constexpr TwoLanguageText EMAIL_PLACEHOLDER{"电子邮箱", "Email"};

// E-mail sign-in and registration.
inline constexpr TwoLanguageText INVALID_EMAIL{"请输入有效的电子邮件地址",
                                               "Please enter a valid email address"};
// The minimum of 6 is written out in both strings, so a change to the rule means editing each of
// them.
inline constexpr TwoLanguageText SHORT_PASSWORD{"密码至少需要6个字符",
                                                "Password should be at least 6 characters"};
inline constexpr TwoLanguageText SIGNING_IN{"登录中，请稍候...", "Logging in, please wait..."};
inline constexpr TwoLanguageText REGISTERING{"注册中，请稍候...", "Registering, please wait..."};
// This is also the fallback of registration_outcome: a 201 answer with an empty record gives
// exactly this text in the chosen language, and the tests compare it word for word.
inline constexpr TwoLanguageText REGISTERED{"注册成功，请登录。",
                                            "Registration successful. Please log in."};
// The last resort for a refused registration, as when a 400 answer has an empty error list for a
// field and no message of its own.
inline constexpr TwoLanguageText REGISTRATION_FAILED{
    "注册失败，请稍后再试。", "Registration failed. Please try again later."};

// Password reset and the site's pages.
inline constexpr TwoLanguageText RESET_INVALID_EMAIL{"请输入有效的电子邮件",
                                                     "Please enter a valid email"};
// Kept apart from INVALID_EMAIL, with slightly different words, so editing one leaves the other as
// it is.
inline constexpr TwoLanguageText RESET_SENDING{"正在发送重置密码请求...",
                                               "Sending the password reset request..."};
// The sentence is conditional, so it stays true whether or not the address belongs to an account.
inline constexpr TwoLanguageText RESET_REQUESTED{
    "如果已注册，\n请查收重置密码的邮件。",
    "If registered,\ncheck the email to reset your password."};
inline constexpr TwoLanguageText RESET_FAILED{
    "重置密码请求失败，\n请稍后再试。",
    "The password reset request failed.\nPlease try again later."};
// Both strings end in a space, which keeps an address appended directly after them apart from the
// words.
inline constexpr TwoLanguageText OPENING_PAGE{"正在打开网页 ", "Opening webpage "};

// Sign-in completion and sign-out.
inline constexpr TwoLanguageText SESSION_FAILED{
    "登录失败：无法建立游戏会话，请稍后再试。",
    "Login failed: the game session could not be started. "
    "Please try again later."};
// The default last message of on_logout_success; a caller's own closing text takes its place.
inline constexpr TwoLanguageText LOGGED_OUT{"已登出游戏。", "Logged out."};

// Google sign-in.
inline constexpr TwoLanguageText GOOGLE_WAIT{"正在使用谷歌登录，请稍候...",
                                             "Signing in with Google, please wait..."};
// Concerns the step before the flow: on_google_login has to fetch a client id first, and without
// one there is no attempt to start.
inline constexpr TwoLanguageText GOOGLE_NO_CLIENT{"无法获取Google登录信息",
                                                  "Failed to get Google login info"};
inline constexpr TwoLanguageText GOOGLE_OPENING{"正在打开浏览器进行谷歌登录...",
                                                "Opening browser for Google sign in..."};
inline constexpr TwoLanguageText LOGIN_SUCCESSFUL{"登录成功。", "Login successful."};
inline constexpr TwoLanguageText LOGIN_FAILED{"登录失败。", "Login failed."};
// Shown when the redirect carries an error instead of a code, for example error=access_denied with
// the right state.
inline constexpr TwoLanguageText GOOGLE_CANCELLED{"谷歌登录已取消或失败。",
                                                  "Google sign-in was canceled or failed."};
// For a redirect whose state differs from the one the pending attempt sent out, such as
// state=forged.
inline constexpr TwoLanguageText GOOGLE_STATE_MISMATCH{
    "谷歌登录校验失败，请重试。", "Google sign-in could not be verified. Please try again."};
// Covers more than a missing code: a redirect with code=c but no state at all ends in this text as
// well, not in the mismatch text.
inline constexpr TwoLanguageText GOOGLE_NO_CODE{
    "没有收到谷歌登录的授权，请重试。", "Google sign-in sent no authorization. Please try again."};
inline constexpr TwoLanguageText GOOGLE_TIMED_OUT{"谷歌登录已超时，请重试。",
                                                  "Google sign-in timed out. Please try again."};
// A redirect that arrives when no attempt is waiting gets this text, whatever code and state it
// carries.
inline constexpr TwoLanguageText GOOGLE_NOT_PENDING{"没有正在进行的谷歌登录。",
                                                    "No Google sign-in is in progress."};
inline constexpr TwoLanguageText GOOGLE_BAD_LINK{"收到的登录链接无效。",
                                                 "The sign-in link was not valid."};
inline constexpr TwoLanguageText GOOGLE_REFUSED{
    "谷歌登录未能完成，请重试。", "Google sign-in could not be completed. Please try again."};
// The English text is two adjacent literals that the compiler joins, so the space closing the
// first one is what separates the sentences.
inline constexpr TwoLanguageText GOOGLE_UNAVAILABLE{
    "无法在本机启动谷歌登录，请稍后再试。",
    "Google sign-in could not start on this computer. "
    "Please try again later."};

}  // namespace texts

}  // namespace tarnwick::signin
