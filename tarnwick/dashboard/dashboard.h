// The account dashboard: one object per opening, built from the profile that the entry loaded,
// holding what its popups share (the language it was opened with, the profile values, the popup
// and the header's avatar). It is kept alive by the popups that use it and goes with the last of
// them. Every server call runs on a worker of the service host; the popup that started it says
// that it waits, then shows the outcome, which also goes to the table's message line. GUI thread.
#pragma once

#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/dashboard/dashboard_model.h>
#include <tarnwick/dashboard/keep_alive.h>
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/shell/app_state.h>
#include <uiclock/debounce.h>
#include <widgetry/box_layout.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/label.h>
#include <widgetry/popup.h>
#include <widgetry/robust_image.h>
#include <widgetry/rounded_button.h>

#include <QPointer>

#include <memory>
#include <string>

namespace widgetry {
class AvatarPicker;
}

namespace tarnwick::dashboard {

// Debounce times of the dashboard's buttons, in seconds.
inline constexpr double BAR_DEBOUNCE = 2;
inline constexpr double AVATAR_DEBOUNCE = 5;
inline constexpr double FRIENDS_TAB_DEBOUNCE = 5;
inline constexpr double CHOOSE_DEBOUNCE = 2;
inline constexpr double CONFIRM_DEBOUNCE = 2;

class Dashboard : public std::enable_shared_from_this<Dashboard> {
 public:
  // Builds the dashboard over the table shown and opens it. `language` "CHN" gives the Chinese
  // texts; `login_method` is "pass" or "oauth". Its sign-outs and its friends tab go through
  // `hooks`.
  // `state` outlives the dashboard.
  static std::shared_ptr<Dashboard> open(shell::AppState& state, const DashboardProfile& profile,
                                         const std::string& language,
                                         const std::string& login_method,
                                         const DashboardHooks& hooks = {});

  Dashboard(shell::AppState& state, const DashboardProfile& profile, const std::string& language,
            const std::string& login_method, DashboardHooks hooks);
  Dashboard(const Dashboard&) = delete;
  Dashboard& operator=(const Dashboard&) = delete;

  bool chinese() const { return chinese_; }
  const DashboardProfile& profile() const { return profile_; }
  widgetry::Popup* popup() const { return dashboard_popup_; }
  widgetry::RobustImage* avatar_img() const { return avatar_img_; }
  // The line under the language label where the dashboard's own calls say how they stand.
  widgetry::Label* status_label() const { return status_label_; }

  // The bar's and the tabs' actions.
  void upload_avatar();
  void on_avatar_chosen(widgetry::AvatarPicker* picker, const QString& path);
  void open_leaderboard_panel(bool is_around_me = false);
  void send_feedback();
  void change_password();
  void delete_account();

 private:
  void build();
  void build_header(widgetry::Container* content);
  void build_tabs(widgetry::Container* content);
  void build_bar(widgetry::Container* content);
  void on_send(const std::shared_ptr<struct FeedbackForm>& form);
  void send_set_password_link();
  void on_pass_change(const std::shared_ptr<struct PasswordForm>& form);
  void on_delete(const std::shared_ptr<struct DeletionForm>& form);
  // The Confirm and Cancel (or Close) row of a form popup.
  struct ConfirmBar {
    widgetry::BoxLayout* bar;
    widgetry::RoundedButton* yes;
    widgetry::RoundedButton* no;
  };
  ConfirmBar confirm_bar(const TwoLanguageText& no_text, double size_y) const;
  // Opens a form popup whose Confirm runs `on_confirm` (debounced) and whose other button
  // closes it; the dashboard lives as long as the popup.
  template <class Form>
  void open_form(widgetry::Popup* popup, const ConfirmBar& buttons, std::shared_ptr<Form> form,
                 void (Dashboard::*on_confirm)(const std::shared_ptr<Form>&)) {
    keep_alive(popup, shared_from_this());
    std::weak_ptr<Dashboard> weak = weak_from_this();
    uiclock::bind_debounced_once(buttons.yes, "on_release",
                                 uiclock::DebouncedHandler0([weak, form, on_confirm] {
                                   if (auto self = weak.lock()) ((*self).*on_confirm)(form);
                                 }),
                                 CONFIRM_DEBOUNCE);
    QPointer<widgetry::Popup> guard(popup);
    QObject::connect(buttons.no, &widgetry::ButtonBase::released, buttons.no, [guard] {
      if (guard) guard->dismiss();
    });
    popup->open();
  }
  // The outcome on the dashboard's status line and on the table's message line.
  void report(const std::string& text);
  void dismiss();

  shell::AppState& state_;
  DashboardProfile profile_;
  std::string language_;
  bool chinese_;
  std::string login_method_;
  DashboardHooks hooks_;
  settings::PopupLook look_;
  bool phone_ = false;
  double least_tap_ = 0;  // a phone's least button height in pixels; 0 on a desktop
  QPointer<widgetry::Popup> dashboard_popup_;
  QPointer<widgetry::RobustImage> avatar_img_;
  QPointer<widgetry::Label> status_label_;
  QPointer<widgetry::RoundedButton> avatar_button_;
  QPointer<widgetry::RoundedButton> password_button_;
  QPointer<widgetry::RoundedButton> leaderboard_button_;
  QPointer<widgetry::RoundedButton> around_me_button_;
};

// Writes `text` to the message line of the table `hooks` show (nothing when none is shown).
void show_message(const DashboardHooks& hooks, const std::string& text);

}  // namespace tarnwick::dashboard
