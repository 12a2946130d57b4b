// What the dashboard takes from the application that it cannot reach itself: the sign-in (the
// sign-out, the sign-in popup) and the friends panel, which the application builds. The
// application hands them to the dashboard's entry points, which hand them on to the dashboard
// they open. An empty member does nothing (the friends entry then says the panel cannot be
// opened). GUI thread.
#pragma once

#include <widgetry/rgba.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace tarnwick::table {
class GameScreen;
class ShownTable;
}  // namespace tarnwick::table

namespace tarnwick::dashboard {

// What a friends panel is built with, and the theme the entry gives it.
struct FriendsPanelRequest {
  std::string language;     // the interface language when the panel is built, "CHN" or "ENG"
  std::string my_nickname;  // the settings' nickname then
  QString font_name;        // the family of the regular interface font
  double font_sp = 16;      // the table's font size
  widgetry::Rgba bg_color{0.06, 0.07, 0.09, 1};
  double top_bar_ratio = 0.06;
  double info_bar_ratio = 0.06;
  double list_ratio = 0.85;
  // A phone's least button height in pixels (0 on a desktop): the bars and the rows' buttons
  // are never lower.
  double least_tap_height = 0;
};

struct DashboardHooks {
  // The sign-out of the sign-in (Signin::on_logout_success); `account_deleted` leaves out the
  // upload of the records and profile settings; `closing_text` replaces its "Logged out.".
  std::function<void(bool account_deleted, const std::string& closing_text)> sign_out;
  std::function<void()> open_login_popup;
  // A new friends panel with its own friends service, themed by the request and not yet placed;
  // the entry places it over `table`, which then owns it and which its table actions reach.
  // Null when it cannot be made.
  std::function<QWidget*(const FriendsPanelRequest&, table::GameScreen& table)> make_friends_panel;
  // The application's table screens: the one shown is where the dashboard tells how its calls
  // went and lays its panels. Null: none.
  const table::ShownTable* shown_table = nullptr;
};

}  // namespace tarnwick::dashboard
