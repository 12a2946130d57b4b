// friends-panel-screenshots: over the single-player table shown offscreen (table_shots.h),
// signed in to a fake game server that lists friends, requests and open tables, the table's
// friends button opens the friends panel; writes it, then its open tables, in English and in
// Chinese, as <OUT_DIR>/<NAME>_friends_{panel,tables}_{eng,chn}.png.
//   friends-panel-screenshots OUT_DIR NAME WIDTHxHEIGHT

#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/app/tools/table_shots.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_world.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <string>

namespace {

using namespace tarnwick;
using nlohmann::ordered_json;

// Friends 2 and 3 are online, and 3 also sits at table 41, which has started. Table 42 has no
// status, and its host, id 9, is not among the friends. Friend 4 gives no online flag, and friend
// 5 has an email but no nickname.
void fill_world(testsupport::FakeWorld& w) {
  w.friends_answer = {
      {"friends",
       {{{"id", 2}, {"nickname", "Bo"}, {"current_level", 12}, {"online", true}},
        {{"id", 3},
         {"nickname", "小明"},
         {"current_level", 5},
         {"online", true},
         {"in_table", true}},
        {{"id", 4}, {"nickname", "Hannah"}, {"current_level", 27}},
        {{"id", 5}, {"email", "cy@example.com"}}}},
      {"table_available",
       {{"41",
         {{"table_status", "started"},
          {"host_id", 3},
          {"host_nickname", "小明"},
          {"host_title_level", 7}}},
        {"42", {{"host_id", 9}, {"host_nickname", "Zed"}, {"host_title_level", 13}}}}}};
  w.inbox_answer = {
      {"requests",
       {{{"id", 11},
         {"from_user", {{"id", 6}, {"nickname", "Di"}, {"email", "di@example.com"}}}}}}};
  w.outbox_answer = {
      {"requests",
       {{{"id", 12}, {"to_user", {{"id", 7}, {"nickname", "Ed"}, {"email", "ed@example.com"}}}}}}};
}

// Turns the event loop until `done` holds, for at most five seconds.
bool turn_until(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  // The condition is asked before the clock, so one that already holds returns without a turn of
  // the loop.
  while (!done() && t.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  // Asked once more, so a condition met during the last turn counts even when the five seconds are
  // over.
  return done();
}

bool shoot(app::DunmereApp& app, const QString& prefix, const std::string& language) {
  const QString lang = table_shots::language_tag(language);
  dashboard::DashboardHooks hooks;
  hooks.make_friends_panel = app::make_friends_panel;
  hooks.shown_table = &app.shown_table();
  dashboard::initialize_friend_panel(shell::app_state(), hooks);
  buddyboard::FriendsPanel* panel = nullptr;
  // An open panel is not enough, since its rows come from the server's answers. The wait ends when
  // no call is outstanding and at least one friend row exists. `panel` is looked up anew on each
  // turn, so it never keeps a pointer from an earlier turn.
  const bool listed = turn_until([&panel] {
    const auto open = app::open_friends_panels();
    panel = open.empty() ? nullptr : open.back();
    return panel != nullptr && panel->waiting_calls() == 0 && !panel->friend_rows().empty();
  });
  if (!listed) {
    std::fprintf(stderr, "the friends panel did not list the friends\n");
    return false;
  }
  // Naming the panel limits the layout check to it; with null, save_checked would look at the
  // visible popups instead.
  bool ok = table_shots::save_checked(app, prefix + "_friends_panel_" + lang + ".png", panel);
  panel->select_table();
  // The save stands before `&& ok`, so the second picture is written even when the first one
  // failed its check.
  ok = table_shots::save_checked(app, prefix + "_friends_tables_" + lang + ".png", panel) && ok;
  // Closed before returning, because shoot runs again for Chinese and takes the last open panel as
  // its own.
  panel->close_panel();
  table_shots::settle();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  testsupport::FakeGameServer server;
  if (server.start() == 0) return 1;
  const int user = server.add_account("mei@example.com", "pw", "Mei");
  server.with_world(fill_world);
  // Set before run_table_shots, which puts in an unreachable address only when this variable is
  // empty.
  qputenv("TARNWICK_SERVER_URL", server.base_url().c_str());

  table_shots::TableShots shots;
  shots.signed_in = true;
  // Runs once, before the English pictures, so the tokens and nickname serve both languages. The
  // server is held by reference and must outlive the run.
  shots.on_table = [&server, user](app::DunmereApp&) {
    shell::AppState& state = shell::app_state();
    const auto pair = server.issue_tokens(user);
    if (state.token_manager) state.token_manager->save_tokens(pair.access, pair.refresh);
    state.settings.with([](shell::Settings& s) { s.params.set_nickname("Mei"); });
  };
  shots.shoot = shoot;
  const int code = table_shots::run_table_shots(tool, shots);
  return code;
}
