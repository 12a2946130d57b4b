// The friends panel, laid over the game table: an e-mail input with Add Friend, Refer Game and
// Refresh List; an information line; the scrolling list of friends, received and sent requests
// (or, on demand, the open tables of friends); and Create Table, Select Table and Close.
//
// The list builds only the rows in view and near it, so a list of any length opens at once.
//
// Every friends-service call runs on a worker of the service host; the information line says
// that the panel waits until the answer is back on the GUI thread. A panel that was closed, or
// deleted, drops the answers still on their way. Creating and joining a table go to the table
// that holds the panel (PanelHost), which then takes the panel off.
#pragma once

#include <buddyboard/friend_entries.h>
#include <buddyboard/friend_rows.h>
#include <buddyboard/invite_popups.h>
#include <buddyboard/mail_handoff.h>
#include <buddyboard/panel_host.h>
#include <buddyboard/row_controller.h>
#include <buddyboard/row_list.h>
#include <buddyboard/together_selection.h>

#include <services/backendlink/run_async.h>
#include <services/buddyline/buddyline.h>
#include <widgetry/box_layout.h>
#include <widgetry/label.h>
#include <widgetry/rgba.h>
#include <widgetry/rounded_button.h>

#include <QLineEdit>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace buddyboard {

// The look of the panel; change it, then call apply_theme.
struct PanelTheme {
  widgetry::Rgba bg_color{0.1, 0.1, 0.12, 1};
  widgetry::Rgba list_bg_color{0.1, 0.11, 0.13, 1};
  widgetry::Rgba row_bg_color{0.18, 0.2, 0.24, 1};
  widgetry::Rgba text_color{1, 1, 1, 1};
  widgetry::Rgba dot_online_color{0, 1, 0, 1};
  widgetry::Rgba dot_offline_color{0.6, 0.6, 0.6, 1};
  widgetry::Rgba table_online_color{0, 1, 0, 1};
  widgetry::Rgba table_offline_color{0.6, 0.6, 0.6, 1};
  double font_sp = 14;
  double top_bar_ratio = 0.1;
  double info_bar_ratio = 0.08;
  double list_ratio = 0.7;
};

struct PanelOptions {
  std::string language = "ENG";  // "CHN" or another code (English)
  std::string my_nickname;       // signs the invitation e-mails
  QString font_name;             // a font family; empty: the widgets' default
  double bottom_bar_ratio = 0.1;
  // The least height in pixels of the bars and of the rows' buttons, so they can be tapped (a
  // phone's); 0: the ratios alone.
  double least_tap_height = 0;
  // What runs the calls: the service host (null: the one installed for run_async).
  backendlink::JobRunner* runner = nullptr;
  // Where invitation e-mails go; empty functions: the platform's.
  MailDeps mail = system_mail_deps();
};

class FriendsPanel : public widgetry::BoxLayout, public RowController {
  Q_OBJECT

 public:
  // Builds the panel and asks for the first list 0.1 s later on the GUI clock. The service is
  // shared with the calls that run, so it lasts as long as they do.
  FriendsPanel(std::shared_ptr<buddyline::Buddyline> service, PanelHost& host,
               PanelOptions options = {}, QWidget* parent = nullptr);
  ~FriendsPanel() override;

  PanelTheme& theme() { return theme_; }
  void apply_theme();

  // The list: friends, then received requests, then sent ones, from three calls on one worker.
  void refresh_all();
  // The open tables of friends, from the last listing.
  void select_table();
  void create_table();
  void close_panel();
  void on_send();
  void refer_friends();

  // RowController.
  void accept(const Json& request_id) override;
  void decline(const Json& request_id) override;
  void cancel(const Json& request_id) override;
  void unfriend(const Json& user_id) override;
  void together(bool ticked, const Json& user_id, const std::string& nickname) override;
  void join_table(const std::string& table_id) override;
  void send_to_host(const ServerId& host_id, const std::string& email) override;

  const std::string& language() const { return options_.language; }
  const TogetherSelection& together_list() const { return together_list_; }
  const std::vector<Json>& friend_list() const { return friend_list_; }
  const std::vector<OpenTable>& table_available_list() const { return table_available_list_; }
  // The calls started and not answered yet.
  int waiting_calls() const { return waiting_; }
  bool closed() const { return closed_; }
  // The rows built now: those in view and near it.
  std::vector<FriendRow*> friend_rows() const;
  std::vector<TableRow*> table_rows() const;
  // The rows of the list, built or not.
  std::size_t listed_rows() const { return row_list->count(); }
  QString info() const { return info_label->text(); }

  widgetry::BoxLayout* top_bar = nullptr;
  QLineEdit* email_input = nullptr;
  widgetry::RoundedButton* btn_send = nullptr;
  widgetry::RoundedButton* btn_refer = nullptr;
  widgetry::RoundedButton* btn_refresh = nullptr;
  widgetry::Label* info_label = nullptr;
  widgetry::BoxLayout* list_container = nullptr;
  RowList* row_list = nullptr;
  widgetry::BoxLayout* bottom_bar = nullptr;
  widgetry::RoundedButton* btn_create_table = nullptr;
  widgetry::RoundedButton* btn_select_table = nullptr;
  widgetry::RoundedButton* btn_close = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Listing;
  // Runs `work` (a service call) on a worker; `done` gets its result on the GUI thread unless
  // the panel was closed or deleted meanwhile.
  template <class Work, class Done>
  void call(Work work, Done done);
  void set_info(const QString& text);
  void show_waiting();
  // `serial`: the refresh that was the newest when the action started.
  void answer_then_refresh(const buddyline::ActionResult& result, int serial);
  void refresh_carrying(std::string carried_message);
  void fill_list(const Listing& listing, const std::string& carried_message);
  void send_request(const std::string& address);
  QWidget* build_list_row(std::size_t index);
  RowStyle row_style() const;
  void fit_bars();
  void fit_rows();
  bool chinese() const;
  bool chinese_unless_eng() const;

  std::shared_ptr<buddyline::Buddyline> service_;
  PanelHost& host_;
  PanelOptions options_;
  PanelTheme theme_;
  TogetherSelection together_list_;
  std::vector<Json> friend_list_;
  std::vector<FriendEntry> friends_shown_;
  std::size_t friends_listed_ = 0;  // of friends_shown_: none after a failed listing
  std::vector<std::pair<RowKind, RequestEntry>> requests_shown_;
  bool showing_tables_ = false;
  std::vector<OpenTable> table_available_list_;
  int waiting_ = 0;
  int refresh_serial_ = 0;
  bool closed_ = false;
};

template <class Work, class Done>
void FriendsPanel::call(Work work, Done done) {
  using Result = std::invoke_result_t<Work&, buddyline::Buddyline&>;
  if (closed_) return;
  ++waiting_;
  show_waiting();
  auto shared_done = std::make_shared<Done>(std::move(done));
  const bool started = backendlink::run_async_on(
      options_.runner, [service = service_, work = std::move(work)]() { return work(*service); },
      [this, shared_done](Result result) {
        --waiting_;
        if (!closed_) (*shared_done)(result);
      },
      this);
  if (!started) {
    // The services are stopping: the call fails as an unanswered one does.
    --waiting_;
    (*shared_done)(Result{});
  }
}

}  // namespace buddyboard
