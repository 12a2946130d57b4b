/*
 * Makes friends panels for the dashboard and remembers them. Each panel gets a TableHost that
 * passes its table requests on to the game screen beneath, and a weak entry in a shared list from
 * which open_friends_panels reports the ones still open.
 */
#include <tarnlog/logger.h>
#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>

#include <QPointer>

#include <memory>

namespace tarnwick::app {

namespace {

using buddyboard::FriendsPanel;

// The entries are weak: a panel deleted elsewhere turns its entry null instead of leaving it
// dangling.
std::vector<QPointer<FriendsPanel>>& panels() {
  static std::vector<QPointer<FriendsPanel>> open;
  return open;
}

// The table a panel is laid over, as the panel asks of it; nothing once that table is gone. A
// child of its panel, so it lasts as long.
class TableHost final : public QObject, public buddyboard::PanelHost {
 public:
  explicit TableHost(table::GameScreen& table) : table_(&table) {}

  void attach(FriendsPanel* panel) { setParent(panel); }

  void create_table_for(const buddyboard::Json& together_list) override {
    if (table_) table_->create_table_callback(nullptr, together_list);
  }
  void join_table(const std::string& table_id) override {
    if (table_) table_->join_table_callback(nullptr, table_id);
  }
  void show_message(const QString& text) override {
    if (table_) table_->set_message(text.toStdString());
  }
  void remove_panel(FriendsPanel& panel) override {
    panel.hide();
    // Later: the panel is in one of its own handlers now.
    panel.deleteLater();
  }

 private:
  // Turns null when the table is destroyed, which the checks above rely on, since a panel may
  // outlast its table.
  QPointer<table::GameScreen> table_;
};

}  // namespace

QWidget* make_friends_panel(const dashboard::FriendsPanelRequest& request,
                            table::GameScreen& table) {
  backendlink::Backendlink* api = shell::app_state().api_client;
  if (api == nullptr) {
    TARN_LOG_WARN("The friends panel needs the API client, which is not running");
    return nullptr;
  }
  buddyboard::PanelOptions options;
  options.language = request.language;
  options.my_nickname = request.my_nickname;
  options.font_name = request.font_name;
  options.least_tap_height = request.least_tap_height;
  // Held by the unique_ptr until the panel exists, so a throwing constructor leaks nothing;
  // afterwards the panel owns it as a QObject child.
  auto host = std::make_unique<TableHost>(table);
  auto* panel =
      new FriendsPanel(std::make_shared<buddyline::Buddyline>(*api), *host, std::move(options));
  host.release()->attach(panel);
  buddyboard::PanelTheme& theme = panel->theme();
  theme.bg_color = request.bg_color;
  theme.font_sp = request.font_sp;
  theme.top_bar_ratio = request.top_bar_ratio;
  theme.info_bar_ratio = request.info_bar_ratio;
  theme.list_ratio = request.list_ratio;
  // The theme is filled in through a reference, so it takes this call to put the values into
  // effect.
  panel->apply_theme();
  panels().emplace_back(panel);
  return panel;
}

// Also tidies the list. With three entries, one deleted and one closed, it returns the third panel
// and keeps just that entry; the order stays that of making.
std::vector<FriendsPanel*> open_friends_panels() {
  std::vector<QPointer<FriendsPanel>> kept;
  std::vector<FriendsPanel*> out;
  for (const QPointer<FriendsPanel>& p : panels()) {
    FriendsPanel* panel = p.data();
    if (panel == nullptr || panel->closed()) continue;
    kept.emplace_back(panel);
    out.push_back(panel);
  }
  panels() = std::move(kept);
  return out;
}

}  // namespace tarnwick::app
