#include <buddyboard/mail_handoff.h>

#include <testsupport/gui_app.h>
#include <testsupport/log_capture.h>
#include <widgetry/url_opener.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace buddyboard {
namespace {

TEST(MailHandoffTest, EveryValueOfAMailLinkIsPercentEncoded) {
  struct Case {
    const char* to;
    const char* subject;
    const char* body;
    const char* url;
  };
  // Each value is encoded by itself, so a character that separates parts of a link survives as
  // text: the & in "me & win" becomes %26, and a line end "\r\n" becomes %0D%0A, one code per
  // byte. Letters, digits and ~_.- stay as they are, and so does the @ of the address.
  const Case cases[] = {
      {"ann@x.com", "", "", "mailto:ann@x.com?subject=&body="},
      {"ann@x.com", "Play with me & win", "Line 1\nLine 2",
       "mailto:ann@x.com?subject=Play%20with%20me%20%26%20win&body=Line%201%0ALine%202"},
      {"ann@x.com", "#1 (top)", "a/b+c?d=e",
       "mailto:ann@x.com?subject=%231%20%28top%29&body=a%2Fb%2Bc%3Fd%3De"},
      {"ann@x.com", "50% off", "tab\there\r\n",
       "mailto:ann@x.com?subject=50%25%20off&body=tab%09here%0D%0A"},
      {"ann@x.com", "你好", "~_.-", "mailto:ann@x.com?subject=%E4%BD%A0%E5%A5%BD&body=~_.-"},
      // An address cannot add a query or a fragment of its own.
      {"a b?subject=x#y@x.com", "s", "b", "mailto:a%20b%3Fsubject%3Dx%23y@x.com?subject=s&body=b"},
      {"ann+games@x.com", "s", "b", "mailto:ann%2Bgames@x.com?subject=s&body=b"},
  };
  // The expected link is printed with a failure, which tells the rows of the table apart.
  for (const Case& c : cases) EXPECT_EQ(mailto_url(c.to, c.subject, c.body), c.url) << c.url;
}

class HandoffTest : public testsupport::GuiTest {
 protected:
  // Runs after a failed test too, so recorded choosers, changed facts or an opener holding
  // references to a finished test's locals don't reach the next test.
  void TearDown() override {
    platform::mail_stand_in().reset();
    widgetry::set_url_opener({});
  }
  MailDeps deps(const std::string& platform_name) {
    // The opener holds this fixture by pointer and reads desktop_answer when it is called, so the
    // deps must not be used after the test ends.
    return {platform_name, &platform::mail_stand_in(), [this](const QString& url) {
              desktop_urls.push_back(url.toStdString());
              return desktop_answer;
            }};
  }
  // Doubles as the proof that a phone's route never used the desktop opener: the Android and iOS
  // tests expect it to be empty.
  std::vector<std::string> desktop_urls;
  bool desktop_answer = true;
  testsupport::LogCapture log{spdlog::level::info};
};

TEST_F(HandoffTest, TheDesktopOpensTheEncodedLinkAndReportsAFailure) {
  EXPECT_EQ(send_email("ann@x.com", "Hi there", "Come #1?", deps("linux")), MailResult::handed_off);
  // ASSERT rather than EXPECT, because the next line indexes the vector and would read past its
  // end if nothing had been opened.
  ASSERT_EQ(desktop_urls.size(), 1u);
  EXPECT_EQ(desktop_urls[0], "mailto:ann@x.com?subject=Hi%20there&body=Come%20%231%3F");
  EXPECT_TRUE(log.contains("Detected Desktop platform for sending email"));
  // The opener still gets the link but now answers false, which has to come back as failed and not
  // as no_mail_app.
  desktop_answer = false;
  EXPECT_EQ(send_email("ann@x.com", "s", "b", deps("win")), MailResult::failed);
  EXPECT_EQ(mail_result_text(MailResult::failed, false),
            "Could not open your mail program. Please send the invitation yourself.");
  EXPECT_TRUE(mail_result_text(MailResult::handed_off, true).isEmpty());
}

TEST_F(HandoffTest, TheWidgetsOpenerTakesMailLinksOnly) {
  std::vector<QUrl> opened;
  // The opener refers to a local vector, so it must not be called once this body has returned;
  // TearDown replaces it.
  widgetry::set_url_opener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  MailDeps system = system_mail_deps();
  // Just the name is overridden, so the desktop route is taken on any build machine while the
  // opener stays the one the system deps supply.
  system.platform_name = "linux";
  EXPECT_EQ(send_email("ann@x.com", "a b", "c", system), MailResult::handed_off);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toEncoded().toStdString(), "mailto:ann@x.com?subject=a%20b&body=c");
  // The two doors are kept apart: open_mail_url turns down web and script links, and open_url
  // turns down mail links. The count still being 1 at the end shows that none of the three reached
  // the opener.
  EXPECT_FALSE(widgetry::open_mail_url("https://example.com/"));
  EXPECT_FALSE(widgetry::open_mail_url("javascript:alert(1)"));
  EXPECT_FALSE(widgetry::open_url("mailto:ann@x.com"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HandoffTest, AndroidPrefersTheMailAppsAndFallsBackToSend) {
  EXPECT_EQ(send_email("ann@x.com", "Hi", "Body", deps("android")), MailResult::handed_off);
  // A copy of the records so far, which is why it is fetched again after the second send.
  auto choosers = platform::mail_stand_in().choosers();
  ASSERT_EQ(choosers.size(), 1u);
  EXPECT_EQ(choosers[0].title, "Send email with");
  EXPECT_EQ(choosers[0].intent, sendto_intent("ann@x.com", "Hi", "Body"));
  // The preferred intent carries the recipient in its URI and leaves extra_email empty. The
  // fallback below does the reverse, with the address in extra_email and a mail type to select the
  // apps.
  EXPECT_EQ(choosers[0].intent.data_uri, "mailto:ann@x.com");
  EXPECT_TRUE(choosers[0].intent.extra_email.empty());

  platform::mail_stand_in().set_facts({.accepts_sendto = false, .accepts_send = true});
  EXPECT_EQ(send_email("ann@x.com", "Hi", "Body", deps("android")), MailResult::handed_off);
  choosers = platform::mail_stand_in().choosers();
  // Two, not one: changing the facts keeps the chooser already recorded, so the fallback's is at
  // index 1.
  ASSERT_EQ(choosers.size(), 2u);
  EXPECT_EQ(choosers[1].intent.type, "message/rfc822");
  EXPECT_EQ(choosers[1].intent.extra_email, std::vector<std::string>{"ann@x.com"});
  EXPECT_TRUE(desktop_urls.empty());
}

TEST_F(HandoffTest, AndroidWithoutAMailAppOrBridgeIsReported) {
  // With neither intent accepted, the result is no_mail_app, which has its own user text; a bridge
  // that fails is reported as failed instead.
  platform::mail_stand_in().set_facts({.accepts_sendto = false, .accepts_send = false});
  EXPECT_EQ(send_email("ann@x.com", "s", "b", deps("android")), MailResult::no_mail_app);
  EXPECT_TRUE(log.contains("No email app found on Android device"));
  EXPECT_EQ(mail_result_text(MailResult::no_mail_app, false), "No email app found on this device.");
  platform::mail_stand_in().set_facts({.fail_bridge = true});
  EXPECT_EQ(send_email("ann@x.com", "s", "b", deps("android")), MailResult::failed);
  EXPECT_TRUE(log.contains("Android send failed:"));
  // Neither of the two attempts got as far as showing a chooser.
  EXPECT_TRUE(platform::mail_stand_in().choosers().empty());
}

TEST_F(HandoffTest, IosOpensTheSameEncodedLink) {
  EXPECT_EQ(send_email("ann@x.com", "#1 (top)", "a/b+c", deps("ios")), MailResult::handed_off);
  EXPECT_EQ(platform::mail_stand_in().opened_urls(),
            std::vector<std::string>{"mailto:ann@x.com?subject=%231%20%28top%29&body=a%2Fb%2Bc"});
  // A failing bridge is reported as failed and doesn't fall back to the desktop opener, as the
  // last check shows.
  platform::mail_stand_in().set_facts({.fail_bridge = true});
  EXPECT_EQ(send_email("ann@x.com", "s", "b", deps("ios")), MailResult::failed);
  EXPECT_TRUE(desktop_urls.empty());
}

}  // namespace
}  // namespace buddyboard
