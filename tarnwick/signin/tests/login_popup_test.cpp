/*
 * Drives the login popup as a user would: it fills the fields, clicks buttons by object name and
 * reads the message line, while a local server records and answers the requests. open() builds the
 * popup on a visible parent window, in the form and language that the session state and settings
 * call for at that moment. Server answers come in later, so tests wait with settle() or
 * settle_jobs() before reading their effect. Presses are debounced against the fixture's clock, so
 * a test that presses a button again must advance it first.
 */
#include <tarnwick/signin/login_popup.h>
#include <tarnwick/signin/signin_texts.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <widgetry/image_button.h>
#include <widgetry/password_field.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace tarnwick::signin;
using tarnwick::signin::testing::SigninTest;
using testsupport::ScriptedReply;

class LoginPopupTest : public SigninTest {
 protected:
  LoginPopupTest() {
    // The panel rectangles expected below are worked out from this size.
    window.resize(1000, 800);
    window.show();
  }
  // `popup` follows the latest popup opened, and child(), message() and click() work on that one.
  widgetry::Popup* open() {
    popup = open_login_popup(*signin, &window);
    return popup;
  }
  // The open popup's widget of that name; a missing one ends the test.
  template <class W = QWidget>
  W& child(const char* name) const {
    // findChild matches the type as well as the name, so a widget of another class under this name
    // counts as missing too. It throws because a gtest ASSERT_ needs a function that returns void,
    // and this one returns a reference.
    W* w = popup ? popup->findChild<W*>(name) : nullptr;
    if (w == nullptr) throw std::runtime_error(std::string("no widget ") + name);
    return *w;
  }
  bool has_child(const char* name) const {
    return popup && popup->findChild<QWidget*>(name) != nullptr;
  }
  widgetry::Popup& shown() const {
    if (!popup) throw std::runtime_error("no popup");
    return *popup;
  }
  QString message() const { return child<widgetry::RoundedLabel>("msg_label").text(); }
  void type(const char* email, const char* password) {
    child<QLineEdit>("email_input").setText(QString::fromUtf8(email));
    child<widgetry::PasswordField>("pass_input")
        .password_input()
        ->setText(QString::fromUtf8(password));
  }
  void click(const char* name) {
    // Sends a real mouse click to the centre of box(), so the press takes the same path as a
    // user's, debounce included.
    auto& w = child<widgetry::Widget>(name);
    QTest::mouseClick(&w, Qt::LeftButton, {}, w.box().center());
  }
  // Past every debounce of the popup's buttons.
  void wait_out_debounce() { clock.advance(SIGN_IN_DEBOUNCE + 0.1); }
  // A closed popup may still exist as an object or may be deleted already. Both count as not open.
  bool popup_open() const {
    const widgetry::Popup* p = popup.data();
    return p != nullptr && p->is_open();
  }
  std::size_t requests_to(const std::string& path) const { return server.requests_to(path).size(); }

  QWidget window;
  // Turns null by itself when Qt deletes the popup, so no test is left with a dangling pointer.
  QPointer<widgetry::Popup> popup;
};

// The table's font at a desktop window and at a phone's, and the two-line messages the popup
// shows: each fits its label whole.
TEST_F(LoginPopupTest, TwoLineMessagesAreNotClipped) {
  const struct {
    int width, height;
    double font;
    const char* device;
  } sizes[] = {{1280, 720, 25, "desktop"}, {1000, 800, 25, "desktop"}, {844, 390, 16, "phone"}};
  const TwoLanguageText two_lines[] = {texts::FIRST_MESSAGE, texts::RESET_REQUESTED,
                                       texts::RESET_FAILED};
  for (const auto& size : sizes) {
    for (bool chinese : {false, true}) {
      // Size, font, device and language are set before open(), so that the popup is built with
      // them.
      window.resize(size.width, size.height);
      state.facts.sizes.FONT_SIZE = size.font;
      state.facts.device.DEVICE_TYPE = size.device;
      set_language(chinese ? "CHN" : "ENG");
      open();
      // Lets pending layout events run, so that the label is measured at its final size. One pass
      // may post further events, hence several.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      auto& label = child<widgetry::RoundedLabel>("msg_label");
      for (const TwoLanguageText& m : two_lines) {
        label.set_text(QString::fromUtf8(m.in(chinese).c_str()));
        const QFontMetrics metrics(label.font_for_text());
        // Measures the wrapped text in the width left between the paddings: a label 300 wide with
        // a padding of 10 wraps at 280. The height of 10000 leaves the text room to grow, and the
        // vertical padding is added back so that the sum compares with the label's full height.
        const int needed =
            metrics
                .boundingRect(
                    QRect(0, 0, label.width() - 2 * static_cast<int>(label.padding_x()), 10000),
                    Qt::TextWordWrap, label.text())
                .height() +
            2 * static_cast<int>(label.padding_y());
        EXPECT_LE(needed, label.height())
            << size.width << "x" << size.height << " " << m.in(chinese);
      }
      // Dismissed so that the next round opens a popup of its own with the new size and language.
      shown().dismiss();
    }
  }
}

TEST_F(LoginPopupTest, TheSignInPopupInEnglish) {
  open();
  ASSERT_TRUE(popup_open());
  EXPECT_EQ(shown().parentWidget(), &window);
  EXPECT_EQ(shown().title().toStdString(), "Login/Register to save game data");
  // Worked out: 60 % of 1000 x 800 is 600 x 480. The centre is at x = 500, so the left edge is at
  // 200. The 65 % counts from the bottom edge, which puts the centre at y = 280 and the top at 40.
  EXPECT_EQ(shown().panel_rect(), QRect(200, 40, 600, 480));  // 60 % of the window, centre at 65 %
  EXPECT_EQ(child<QLineEdit>("email_input").text().toStdString(), "");
  EXPECT_EQ(child<QLineEdit>("email_input").placeholderText().toStdString(), "Email");
  EXPECT_EQ(child<widgetry::PasswordField>("pass_input").text().toStdString(), "");
  EXPECT_EQ(message().toStdString(), std::string(texts::FIRST_MESSAGE.english));
  EXPECT_FALSE(child<widgetry::RoundedLabel>("msg_label").markup());
  const std::pair<const char*, const char*> buttons[] = {{"button_login", "Login"},
                                                         {"button_reg", "Register"},
                                                         {"button_forgot", "Forgot password"},
                                                         {"button_how", "How to play"},
                                                         {"button_terms", "Game Terms"},
                                                         {"button_close", "Close"}};
  for (const auto& [name, text] : buttons)
    EXPECT_EQ(child<widgetry::RoundedButton>(name).text().toStdString(), text) << name;
  // Just the end of the path is compared, so the folder that holds the image does not matter.
  EXPECT_TRUE(
      child<widgetry::ImageButton>("button_Google").source().endsWith("/google_signin.png"));
  click("button_close");
  EXPECT_FALSE(popup_open());
}

TEST_F(LoginPopupTest, TheSignInPopupInChineseKeepsItsLanguage) {
  set_language("CHN");
  open();
  EXPECT_EQ(shown().title().toStdString(), "登录/注册 保存游戏数据");
  EXPECT_EQ(child<widgetry::RoundedButton>("button_login").text().toStdString(), "登录");
  EXPECT_EQ(child<widgetry::RoundedButton>("button_close").text().toStdString(), "关闭");
  EXPECT_TRUE(
      child<widgetry::ImageButton>("button_Google").source().endsWith("/google_signin_cn.png"));
  // A language switch while it is open changes neither its texts nor its page language.
  set_language("ENG");
  EXPECT_EQ(child<widgetry::RoundedButton>("button_how").text().toStdString(), "游戏规则");
  click("button_how");
  // The page opens in the popup's Chinese although the application has been switched to English by
  // now.
  EXPECT_EQ(opened_urls.back(), server.base_url() + "/how?lang=zh-hans");
  EXPECT_FALSE(popup_open());
}

TEST_F(LoginPopupTest, SignInWithAGoodAndABadPassword) {
  open();
  // The blanks around the address must not stop it from being sent.
  type(" mei@example.com ", "wrong password");
  click("button_login");
  EXPECT_EQ(message().toStdString(), "Logging in, please wait...");
  // Waits for both conditions, because the server has the request before the popup has the answer.
  ASSERT_TRUE(settle([this] { return requests_to("/api/login/") == 1 && !signin->jobs().busy(); }));
  EXPECT_EQ(message().toStdString(), "Invalid email or password.");
  EXPECT_TRUE(popup_open());
  EXPECT_FALSE(signed_in());

  // Without this the second press would fall within the debounce and send nothing.
  wait_out_debounce();
  type("mei@example.com", "  correct horse  ");
  click("button_login");
  ASSERT_TRUE(settle([this] { return !popup_open(); }));
  EXPECT_TRUE(signed_in());
  // This is the second request. The blanks around the password are gone, while the one inside it
  // stays.
  const auto body = server.last_request_to("/api/login/")->json();
  EXPECT_EQ(body["password"], "correct horse");
  EXPECT_EQ(body["language"], "en");
  EXPECT_EQ(body["install_id"], "install-0001");
  // Neither password may reach the log, be it the accepted or the refused one.
  EXPECT_FALSE(log.contains("correct horse"));
  EXPECT_FALSE(log.contains("wrong password"));
}

TEST_F(LoginPopupTest, ASignInWhoseSessionIsRefusedKeepsThePopupOpenAndSaysSo) {
  // The login itself is granted, and the session activation that follows it is refused.
  server.script("POST", "/api/session/activate/", ScriptedReply::json(403, {{"ok", false}}));
  open();
  type("mei@example.com", "correct horse");
  click("button_login");
  // The logout request takes back the login that the server had already granted. Waiting for it
  // covers the whole chain of login, activation and logout.
  ASSERT_TRUE(
      settle([this] { return requests_to("/api/logout/") == 1 && !signin->jobs().busy(); }));
  EXPECT_TRUE(popup_open());
  EXPECT_EQ(message().toStdString(), texts::SESSION_FAILED.english);
  EXPECT_FALSE(signed_in());
}

TEST_F(LoginPopupTest, TheInputsAreCheckedBeforeAnythingIsSent) {
  open();
  // "a.b@c" has its dot before the @, so looking for a dot anywhere would let it through. " 12345
  // " is seven characters as typed and five once trimmed, so the length check has to count the
  // trimmed password.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"", "secret1", texts::INVALID_EMAIL.english},
      {"a.b@c", "secret1", texts::INVALID_EMAIL.english},
      {"mei@example.com", "", texts::SHORT_PASSWORD.english},
      {"mei@example.com", " 12345 ", texts::SHORT_PASSWORD.english},
  };
  for (const auto& [email, password, text] : cases) {
    for (const char* button : {"button_login", "button_reg"}) {
      type(email, password);
      click(button);
      EXPECT_EQ(message().toStdString(), text) << email << "/" << password << " " << button;
      // Without this the next press could be dropped, and the message left from the last case
      // could pass for a new one.
      wait_out_debounce();
    }
  }
  // Drained first, so that a request still on its way would be counted.
  drain();
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(LoginPopupTest, ASecondPressWithinTheDebounceSendsNothing) {
  open();
  type("mei@example.com", "wrong password");
  click("button_login");
  // One second lies within the debounce, so the next press is dropped although the button is the
  // same and the input valid.
  clock.advance(1);
  click("button_login");
  ASSERT_TRUE(settle_jobs());
  drain();
  EXPECT_EQ(requests_to("/api/login/"), 1u);
}

TEST_F(LoginPopupTest, ServerTextIsShownAsPlainText) {
  server.script("POST", "/api/login/",
                ScriptedReply::json(401, {{"message", "<b>no</b> [b]way[/b]"}}));
  open();
  type("mei@example.com", "whatever1");
  click("button_login");
  ASSERT_TRUE(settle([this] { return requests_to("/api/login/") == 1 && !signin->jobs().busy(); }));
  EXPECT_EQ(message().toStdString(), "<b>no</b> [b]way[/b]");
  // text() would return the tags even if the label rendered them, so the markup flag is checked as
  // well.
  EXPECT_FALSE(child<widgetry::RoundedLabel>("msg_label").markup());
  EXPECT_FALSE(signed_in());
}

TEST_F(LoginPopupTest, EveryRegistrationErrorReachesTheMessageLine) {
  struct Case {
    const char* email;
    const char* password;
    const char* nickname;  // the settings' nickname
    const char* text;
  };
  // These inputs pass the popup's own checks and are judged by the server: "short7!" has seven
  // characters, enough for the popup but below the server's eight. The fifth case breaks two rules
  // and expects both messages, joined by a line break. The success comes last, so the checks after
  // the loop see its request.
  const Case cases[] = {
      {"mei@example.com", "long enough 1", "Player", "An account with this e-mail already exists."},
      {"new@example.com", "short7!", "Player",
       "This password is too short. It must contain at least 8 characters."},
      {"new@example.com", "12345678", "Player", "This password is entirely numeric."},
      {"new@example.com", "long enough 1", "A nickname far too long to keep",
       "Ensure this field has no more than 20 characters."},
      {"mei@example.com", "1234567", "Player",
       "An account with this e-mail already exists.\nThis password is too short. It must "
       "contain at least 8 characters."},
      {"new@example.com", "long enough 1", "Player", "Registration successful."},
  };
  open();
  for (const auto& c : cases) {
    // Set before the press, because the nickname comes from the settings and has no field in the
    // popup.
    state.settings.with([&](tarnwick::shell::Settings& s) { s.params.set_nickname(c.nickname); });
    type(c.email, c.password);
    click("button_reg");
    EXPECT_EQ(message().toStdString(), "Registering, please wait...");
    const std::size_t before = requests_to("/api/register/");
    // Compared with `before`, since the server still holds the requests of the earlier cases.
    ASSERT_TRUE(settle(
        [&] { return requests_to("/api/register/") == before + 1 && !signin->jobs().busy(); }));
    EXPECT_EQ(message().toStdString(), c.text) << c.email << " " << c.password;
    EXPECT_TRUE(popup_open());
    wait_out_debounce();
  }
  EXPECT_EQ(server.last_request_to("/api/register/")->json()["nickname"], "new");
  EXPECT_EQ(warning_ok_enabled, 1);
  // A successful registration does not sign the user in.
  EXPECT_FALSE(signed_in());
  EXPECT_TRUE(log.contains("This password is entirely numeric."));
  EXPECT_FALSE(log.contains("long enough 1"));
}

// A server that quotes the password back: the line logged once the answer is shown must not hold
// it, in the form typed or in the escaped forms of a JSON text or a URL.
TEST_F(LoginPopupTest, AFailedRegistrationLogsNoFormOfThePassword) {
  // Quotes, blanks and a backslash, so that the JSON and URL forms differ from the form typed.
  const std::string password = R"(my "pass\word" 1)";
  // The reply quotes the password three times: as typed, with JSON's backslash escapes, and
  // percent-encoded.
  server.script(
      "POST", "/api/register/",
      ScriptedReply::json(400, {{"password",
                                 {"This password is too common: " + password + " " +
                                  R"(my \"pass\\word\" 1)" + " my%20%22pass%5Cword%22%201"}}}));
  open();
  type("new@example.com", password.c_str());
  click("button_reg");
  ASSERT_TRUE(settle([&] { return requests_to("/api/register/") == 1 && !signin->jobs().busy(); }));
  // One *** for each of the three forms, with the rest of the server's message kept.
  EXPECT_TRUE(log.contains("This password is too common: *** *** ***"));
  // Looks for a piece from the middle, which would also find a password masked in part. The first
  // piece occurs in both the typed and the JSON form, the second in the URL form.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("pass\\"), std::string::npos) << line;
    EXPECT_EQ(line.find("pass%5C"), std::string::npos) << line;
  }
}

TEST_F(LoginPopupTest, PasswordResetSaysWhetherTheRequestWentThrough) {
  open();
  child<QLineEdit>("email_input").setText("");
  click("button_forgot");
  EXPECT_EQ(message().toStdString(), "Please enter a valid email");

  // The clock is moved past the reset button's own debounce before each further press, so that
  // none is dropped.
  clock.advance(FORGOT_DEBOUNCE + 0.1);
  child<QLineEdit>("email_input").setText(" nobody@example.com ");
  click("button_forgot");
  EXPECT_EQ(message().toStdString(), "Sending the password reset request...");
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(message().toStdString(), std::string(texts::RESET_REQUESTED.english));
  const auto sent = server.last_request_to("/auth/password-reset/");
  ASSERT_TRUE(sent);
  // The whole body is compared, so an extra field would fail. The address arrives trimmed.
  EXPECT_EQ(sent->json(), Json({{"email", "nobody@example.com"}, {"language", "en"}}));
  // A password reset goes out without credentials.
  EXPECT_EQ(sent->header("Authorization"), "");
  EXPECT_TRUE(popup_open());

  for (int status : {404, 500}) {
    // Scripted anew in each round, because script_once covers a single request.
    server.script_once("POST", "/auth/password-reset/", ScriptedReply::text(status, "oops"));
    clock.advance(FORGOT_DEBOUNCE + 0.1);
    click("button_forgot");
    ASSERT_TRUE(settle_jobs());
    EXPECT_EQ(message().toStdString(), std::string(texts::RESET_FAILED.english)) << status;
    // The log gives the length of the body "oops", four bytes, and not its text.
    EXPECT_TRUE(
        log.contains("Password reset failed: " + std::to_string(status) + " <4 bytes, not JSON>"));
  }
  // With the server down there is no HTTP status at all, and the user sees the same failure text.
  server.stop();
  clock.advance(FORGOT_DEBOUNCE + 0.1);
  click("button_forgot");
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(message().toStdString(), std::string(texts::RESET_FAILED.english));
}

TEST_F(LoginPopupTest, ThePageButtonsOpenTheSiteAndClose) {
  open();
  click("button_terms");
  EXPECT_EQ(opened_urls, std::vector<std::string>{server.base_url() + "/terms?lang=en"});
  // The message names the page without the language query that the opened URL carries. The popup
  // is closed by now, but its object must still exist for message() to read it.
  EXPECT_EQ(message().toStdString(), "Opening webpage " + server.base_url() + "/terms");
  EXPECT_FALSE(popup_open());
}

TEST_F(LoginPopupTest, TheGoogleButtonClosesThePopupOnceTheBrowserOpens) {
  open();
  click("button_Google");
  // The client id is fetched first, so the popup closes once that has arrived and not at the click
  // itself.
  ASSERT_TRUE(settle([this] { return !popup_open(); }));
  ASSERT_EQ(opened_urls.size(), 1u);
  EXPECT_EQ(opened_urls[0].rfind("https://accounts.google.com/o/oauth2/auth?", 0), 0u);

  // From here on the client id request fails, so the new popup must stay open to show the error.
  server.script("GET", "/api/auth/gclientid/desktop/", ScriptedReply::json(500, {{"x", 1}}));
  open();
  click("button_Google");
  ASSERT_TRUE(settle_jobs());
  EXPECT_TRUE(popup_open());
  EXPECT_EQ(message().toStdString(), "Failed to get Google login info");
}

TEST_F(LoginPopupTest, SignedInItAsksBeforeSigningOut) {
  // Set directly, without a sign-in, because the popup chooses its form by this flag when it
  // opens.
  state.session.with([](tarnwick::shell::SessionState& s) { s.IS_LOGGED_IN = true; });
  open();
  EXPECT_EQ(shown().title().toStdString(), "Log out");
  // 40 % of 1000 x 800 is 400 x 320, centred on the middle of the window at (500, 400).
  EXPECT_EQ(shown().panel_rect(), QRect(300, 240, 400, 320));
  EXPECT_EQ(child<widgetry::RoundedLabel>("logout_label").text().toStdString(),
            texts::LOGOUT_QUESTION.english);
  EXPECT_FALSE(has_child("email_input"));
  click("button_no");
  EXPECT_FALSE(popup_open());
  EXPECT_TRUE(signed_in());

  // The new popup takes up the language switched to after the first one closed.
  set_language("CHN");
  open();
  EXPECT_EQ(child<widgetry::RoundedButton>("button_yes").text().toStdString(), "是");
  click("button_yes");
  EXPECT_FALSE(popup_open());
  // Checked before the jobs settle: signing out takes effect locally without waiting for the
  // server.
  EXPECT_FALSE(signed_in());
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(last_message(), "已登出游戏。");
}

}  // namespace
