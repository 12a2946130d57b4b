/*
 * Tests the start screen in three layers: the texts chosen by language and connection, the
 * arithmetic that stacks link, logo and message, and the finished screen with its widgets. The
 * screen is built entirely from a SplashFacts value, so platform, language and connection can be
 * varied without starting the application. The logo is a separate step: it stays empty until
 * load_logo() is called, and it then runs by the clock.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/app/splash_layout.h>
#include <tarnwick/app/splash_screen.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/metrics.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::app::SplashFacts;
using tarnwick::app::SplashScreen;

// The table font of 12.5 differs from the 25 of the link, so a test can tell which one was used.
// The image folder does not exist; a test that wants the logo has to set its own.
SplashFacts facts(const std::string& platform, const std::string& language, bool connected) {
  SplashFacts f;
  f.PLAT_FORM = platform;
  f.language = language;
  f.SITE_BASE_URL = "https://tarnwick.example";
  f.isConnected = connected;
  f.FONT_SIZE = 12.5;
  f.SPACING_SIZE = 10;
  f.img_path = "/no/such/folder";
  return f;
}

// The mark is a query added to the address for CHN; any other case tested here leaves the address
// as it is.
TEST(SplashTextsTest, TheLinkCarriesTheChineseMarkOnlyOnAChineseInterface) {
  EXPECT_EQ(tarnwick::app::web_link("https://a.example", "CHN"), "https://a.example?lang=zh-hans");
  EXPECT_EQ(tarnwick::app::web_link("https://a.example", "ENG"), "https://a.example");
  EXPECT_EQ(tarnwick::app::internet_message(true, "ENG"),
            "Connected to server, loading the game...");
  EXPECT_EQ(tarnwick::app::internet_message(false, "ENG"),
            "Cannot connect to server. \nPlay in offline mode.");
  EXPECT_EQ(tarnwick::app::internet_message(true, "CHN"), "顺利连接到服务器，加载游戏。。。");
  EXPECT_EQ(tarnwick::app::internet_message(false, "CHN"),
            "没法连接到服务器。\n离线模式下有些功能不可用。");
}

// The address, the logo and the notice lie one above the other on the screen, at a desktop and
// on phones held sideways (pixels at their density).
TEST(SplashColumnTest, TheThreeLinesNeverOverlapAndStayOnTheScreen) {
  const struct {
    double height, density;
  } screens[] = {{720, 1}, {390, 1}, {1080, 2.75}, {1170, 3.0}, {720, 2.0}, {300, 2.0}};
  for (const auto& s : screens) {
    const double dp = s.density;
    // At density 1 this gives a link of 40, a message of 70 (two lines of 25 at 1.4 line height)
    // and a gap of 10. At density 2 all of them double while the height stays as given.
    const double link = 40 * dp, message = 2 * 1.4 * 25 * dp, gap = 10 * dp;
    const auto c = tarnwick::app::splash_column(s.height, gap, 200 * dp, link, message);
    const double link_bottom = c.link_center_y + link / 2;
    const double logo_top = c.logo_center_y - c.logo_side / 2;
    const double logo_bottom = c.logo_center_y + c.logo_side / 2;
    const double message_top = c.message_center_y - message / 2;
    EXPECT_GE(c.link_center_y - link / 2, 0) << s.height;
    // Touching edges are allowed. A logo of side 0 has its top and bottom at one point, which must
    // still lie between the two texts.
    EXPECT_LE(link_bottom, logo_top) << s.height;
    EXPECT_LE(logo_bottom, message_top) << s.height;
    EXPECT_LE(c.message_center_y + message / 2, s.height) << s.height;
    EXPECT_LE(c.logo_side, 200 * dp);
  }
  // The expected sides fit the height less both texts and four gaps, kept to the wanted size. Here
  // 720 - 40 - 70 - 40 = 570, so the wanted 200 is used; below, 300 - 80 - 140 - 80 = 0 and 500 -
  // 80 - 140 - 80 = 200.
  EXPECT_DOUBLE_EQ(tarnwick::app::splash_column(720, 10, 200, 40, 70).logo_side, 200);
  EXPECT_DOUBLE_EQ(tarnwick::app::splash_column(300, 20, 400, 80, 140).logo_side, 0)
      << "a screen too short for the texts has no room for the logo";
  EXPECT_DOUBLE_EQ(tarnwick::app::splash_column(500, 20, 400, 80, 140).logo_side, 200)
      << "a short one gives it what is left";
}

class SplashScreenTest : public testsupport::GuiTest {};

TEST_F(SplashScreenTest, ElsewhereThanIosTheSiteIsALinkShowingTheBareAddress) {
  SplashScreen splash(facts("linux", "CHN", true));
  // The link and the plain text share one member, so the cast is what shows which of the two was
  // built.
  auto* link = dynamic_cast<widgetry::HyperlinkLabel*>(splash.web_label);
  ASSERT_NE(link, nullptr);
  // The mark goes into the target only; the underlined text the user reads is the bare address.
  EXPECT_EQ(link->text(),
            QStringLiteral("[ref=https://tarnwick.example?lang=zh-hans][color=#0000ff]"
                           "[u]https://tarnwick.example[/u][/color][/ref]"));
  EXPECT_EQ(link->font_size(), 25);
  // Box sizes are whole pixels, so the expected height is cut to an integer in the same way.
  EXPECT_EQ(link->box().height(), static_cast<int>(widgetry::dp(40)));
  EXPECT_EQ(splash.msg_label->font_size(), 25);
  EXPECT_EQ(splash.name(), QStringLiteral("splash"));
}

TEST_F(SplashScreenTest, OnIosTheSiteIsPlainTextOfTheTableFont) {
  SplashScreen splash(facts("ios", "ENG", false));
  // A null cast is the point here: on this platform the address must not be a link.
  EXPECT_EQ(dynamic_cast<widgetry::HyperlinkLabel*>(splash.web_label), nullptr);
  EXPECT_EQ(splash.web_label->text(), QStringLiteral("https://tarnwick.example"));
  EXPECT_EQ(splash.web_label->font_size(), 12.5);
  EXPECT_EQ(splash.web_label->box().height(), static_cast<int>(widgetry::dp(20)));
  EXPECT_EQ(splash.msg_label->text(),
            QStringLiteral("Cannot connect to server. \nPlay in offline mode."));
  // With no archive to be found, loading has to leave the logo empty and not fail.
  splash.load_logo();
  EXPECT_TRUE(splash.logo_splash->source().isEmpty()) << "no logo archive in this folder";
}

TEST_F(SplashScreenTest, TheLogoPlaysTheImageFolderArchiveAtItsFrameRate) {
  // Set up before the screen, so that the logo's animation runs by virtual time.
  testsupport::VirtualClock clock;
  SplashFacts f = facts("linux", "ENG", true);
  f.img_path = asset_path::join("images");
  SplashScreen splash(f);
  splash.resize(800, 600);
  splash.show();
  widgetry::Image& logo = *splash.logo_splash;
  EXPECT_TRUE(logo.source().isEmpty()) << "not before the first frame";
  splash.load_logo();
  EXPECT_EQ(logo.source().toStdString(), (f.img_path / "icon.zip").string());
  // With a single frame the index could never move on, and the last check would mean nothing.
  ASSERT_GT(logo.frame_count(), 1);
  // An eighth of a second for each frame, or 8 frames a second; one such delay brings the logo
  // from frame 0 to frame 1.
  EXPECT_EQ(logo.anim_delay(), 0.125);
  EXPECT_EQ(logo.frame_index(), 0);
  clock.advance(0.125);
  EXPECT_EQ(logo.frame_index(), 1);
}

}  // namespace
