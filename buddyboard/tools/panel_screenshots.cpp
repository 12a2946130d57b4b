// buddyboard-screenshots: renders the friends panel (its list of friends and requests, the open
// tables, the referral popup and the invitation notice) offscreen in both languages at a desktop
// size and at two phones' (held sideways, at their density), against the fake game server, and
// writes them as PNG files. Each picture is checked (testsupport/shots/layout_check.h): a text cut
// off, or on a phone a button under 40 dp, fails the run.
//   buddyboard-screenshots OUT_DIR

#include <buddyboard/friends_panel.h>
#include <buddyboard/invite_popups.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_world.h>
#include <testsupport/shots/layout_check.h>
#include <testsupport/shots/offscreen_tool.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

using buddyboard::Json;

// The account's tokens, in memory.
class Tokens : public backendlink::TokenSource {
 public:
  // Nothing is renewed: main() stores tokens from the fake server before the first call, and they
  // serve for the whole run.
  bool refresh_if_needed() override { return true; }
  std::string access_token() const override {
    // The returned string is copied while the lock is held, so a save on another thread can't
    // change it halfway.
    std::lock_guard lock(mutex_);
    return access_;
  }
  std::string refresh_token() const override {
    std::lock_guard lock(mutex_);
    return refresh_;
  }
  void save_tokens(const std::string& access, const std::string& refresh) override {
    std::lock_guard lock(mutex_);
    access_ = access;
    refresh_ = refresh;
  }
  // Takes no lock of its own: save_tokens() locks, and locking a std::mutex twice on one thread is
  // not allowed.
  void clear_tokens() override { save_tokens({}, {}); }

 private:
  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::string access_, refresh_;
};

// Ignores everything the panel asks of the table, since only its looks matter here. A panel asking
// to be removed stays in its window, which owns it as its parent.
class Host : public buddyboard::PanelHost {
 public:
  void create_table_for(const Json&) override {}
  void join_table(const std::string&) override {}
  void show_message(const QString&) override {}
  void remove_panel(buddyboard::FriendsPanel&) override {}
};

// Width and height are pixels. The first phone has the desktop's 1280x720, but at density 2 that
// is only 640x360 dp, so its layout is much tighter.
struct Shot {
  const char* name;
  int width;
  int height;
  double density;  // pixels per dp; above 1: a phone
  double font_sp;  // in dp
  bool phone() const { return density > 1; }
};

// Rows chosen to strain the layout: a complete one, a Chinese name already at a table, a name of
// 200 wide letters without a level, and one with no nickname at all.
const Json FRIENDS =
    Json::array({{{"id", 2},
                  {"nickname", "Bo"},
                  {"email", "bo@example.com"},
                  {"current_level", 12},
                  {"online", true}},
                 {{"id", 3},
                  {"nickname", "小明"},
                  {"email", "ming@example.com"},
                  {"current_level", 5},
                  {"online", true},
                  {"in_table", true}},
                 {{"id", 4}, {"nickname", std::string(200, 'W')}, {"email", "w@example.com"}},
                 {{"id", 5}, {"email", "cy@example.com"}}});
// Incoming requests name the other person under "from_user", outgoing ones in OUTBOX under
// "to_user".
const Json INBOX = Json::array(
    {{{"id", 11}, {"from_user", {{"id", 6}, {"nickname", "Di"}, {"email", "di@example.com"}}}}});
const Json OUTBOX = Json::array(
    {{{"id", 12}, {"to_user", {{"id", 7}, {"nickname", "Ed"}, {"email", "ed@example.com"}}}}});
// Table 41 is complete and hosted by Bo, who is also in FRIENDS. Table 42 has neither status nor
// email, and its host is no friend, so both kinds of row are drawn.
const Json TABLES = {{"41",
                      {{"table_status", "started"},
                       {"host_id", 2},
                       {"host_nickname", "Bo"},
                       {"host_email", "bo@example.com"},
                       {"host_title_level", 7}}},
                     {"42", {{"host_id", 9}, {"host_nickname", "Zed"}, {"host_title_level", 13}}}};

// Turns the event loop until `done` holds, for at most `limit_ms`.
void turn_until(const std::function<bool()>& done, int limit_ms = 5000) {
  QElapsedTimer t;
  t.start();
  // Running out of time is not reported: the caller goes on either way, and the picture shows
  // whatever is there by then.
  while (!done() && t.elapsed() < limit_ms) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  testsupport::shots::process_events();
}

// Long enough for the layouts and the popups' openings.
void settle_briefly() {
  // The condition never holds, so this runs the event loop for the full 150 ms.
  turn_until([] { return false; }, 150);
}

bool save(QWidget& window, const std::string& file, bool phone) {
  const QString name = QString::fromStdString(file);
  const bool saved = testsupport::shots::save_png(window, name);
  // The check stands before `saved` so that faults are reported even when the file could not be
  // written. The least button height is 40 dp on a phone, and 0 on the desktop sets no minimum.
  return testsupport::shots::report_layout_faults(window, phone ? widgetry::dp(40) : 0, name) &&
         saved;
}

bool render(const std::string& out, const Shot& shot, const std::string& language,
            const std::shared_ptr<buddyline::Buddyline>& service) {
  const std::string tag = std::string(shot.name) + "_" + (language == "CHN" ? "chn" : "eng");
  // Has to come before the dp() calls below, which convert by the current density: at 2.75, 40 dp
  // are 110 pixels.
  widgetry::set_density(shot.density);
  testsupport::shots::StandInWindow window(shot.width, shot.height);
  // A global pointer to a local window, cleared again before this function returns.
  widgetry::Popup::set_default_window(&window);
  Host host;
  buddyboard::PanelOptions options;
  options.language = language;
  options.my_nickname = "Mei";
  if (shot.phone()) options.least_tap_height = widgetry::dp(40);
  // Owned by the window, so it is never deleted here.
  auto* panel = new buddyboard::FriendsPanel(service, host, options, &window);
  panel->theme().bg_color = {0.06, 0.07, 0.09, 1};
  panel->theme().font_sp = widgetry::dp(shot.font_sp);
  panel->theme().top_bar_ratio = 0.06;
  panel->theme().info_bar_ratio = 0.06;
  panel->theme().list_ratio = 0.85;
  // Leaves a margin around the panel. In a 1280x720 window it sits at 25,36 and measures 1228x648,
  // the fractions being cut off.
  panel->setGeometry(static_cast<int>(shot.width * 0.02), static_cast<int>(shot.height * 0.05),
                     static_cast<int>(shot.width * 0.96), static_cast<int>(shot.height * 0.9));
  // Called after the theme's fields have been written, so that the panel is laid out with these
  // values when it is shown.
  panel->apply_theme();
  panel->show();
  // Waits for rows as well as for the calls to end, so the first picture isn't taken of an empty
  // list. If the rows don't come, it goes on after 5 s.
  turn_until([panel] { return !panel->friend_rows().empty() && panel->waiting_calls() == 0; });
  bool ok = save(window, out + "/panel_" + tag + ".png", shot.phone());
  panel->select_table();
  settle_briefly();
  // save() stands before `&& ok`, so a failed picture doesn't keep the later ones from being made,
  // yet the failure is remembered.
  ok = save(window, out + "/tables_" + tag + ".png", shot.phone()) && ok;
  panel->email_input->setText("friend@example.com");
  panel->refer_friends();
  settle_briefly();
  ok = save(window, out + "/refer_" + tag + ".png", shot.phone()) && ok;
  // The referral popup has to go first, or it would still be in the picture of the invitation
  // notice.
  for (auto* p : window.findChildren<widgetry::Popup*>()) p->dismiss();
  buddyboard::open_invite_popup(panel, "nobody@example.com", language == "CHN",
                                {{}, widgetry::dp(shot.font_sp), options.least_tap_height});
  settle_briefly();
  ok = save(window, out + "/invite_" + tag + ".png", shot.phone()) && ok;
  // The window is about to be destroyed, so the popups must not keep pointing to it. The density
  // is global too and goes back to 1.
  widgetry::Popup::set_default_window(nullptr);
  widgetry::set_density(1);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  const auto out_dir = tool.out_dir_with_assets();
  // Exit codes: 2 without a usable output directory, 1 when the server doesn't start or a picture
  // fails, 0 when everything passed.
  if (!out_dir) return 2;
  const std::string& out = *out_dir;

  testsupport::FakeGameServer server;
  if (server.start() == 0) return 1;
  const int user = server.add_account("mei@example.com", "pw", "Mei");
  const auto pair = server.issue_tokens(user);
  // Filled before the first panel opens, because each panel asks for its lists then. All
  // renderings share these answers.
  server.with_world([](testsupport::FakeWorld& w) {
    w.friends_answer = {{"friends", FRIENDS}, {"table_available", TABLES}};
    w.inbox_answer = {{"requests", INBOX}};
    w.outbox_answer = {{"requests", OUTBOX}};
  });
  Tokens tokens;
  tokens.save_tokens(pair.access, pair.refresh);
  auto http = std::make_shared<services::http::HttpClient>();
  backendlink::Backendlink api(server.api_base_url(), tokens, http, "en");
  auto service = std::make_shared<buddyline::Buddyline>(api);

  const Shot shots[] = {{"desktop", 1280, 720, 1.0, 14},
                        {"phone_1280x720", 1280, 720, 2.0, 12},
                        {"phone_2340x1080", 2340, 1080, 2.75, 12}};
  bool ok = true;
  // Three sizes in two languages with four pictures each give 24 files, named like
  // panel_desktop_eng.png. render() comes before `&& ok`, so one bad picture doesn't end the run.
  for (const Shot& shot : shots)
    for (const char* language : {"ENG", "CHN"}) ok = render(out, shot, language, service) && ok;
  // Calls still running use the client, the tokens and the server, which are all locals of main(),
  // so they get up to 3 s to finish before those are destroyed.
  backendlink::wait_for_async_calls(std::chrono::milliseconds(3000));
  return ok ? 0 : 1;
}
