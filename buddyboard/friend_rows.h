// The rows of the friends panel's list. A FriendRow shows a friend (presence dot, table mark,
// name and level, Unfriend and the play-together box), a received request (Accept, Decline) or a
// sent one (Cancel); a TableRow shows an open table (host, host's title, status, Join Table and
// Add Friend). Rows draw their own background, call back into their controller and own every
// connection they make, so nothing of a row outlives it.
#pragma once

#include <buddyboard/friend_entries.h>
#include <buddyboard/row_controller.h>

#include <widgetry/box_layout.h>
#include <widgetry/label.h>
#include <widgetry/rgba.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>
#include <widgetry/scalable_check_box.h>

#include <string>

namespace buddyboard {

// The look the panel's theme gives every row.
struct RowStyle {
  double font_sp = 14;
  widgetry::Rgba text_color{1, 1, 1, 1};
  widgetry::Rgba row_bg_color{0.18, 0.2, 0.24, 1};
  widgetry::Rgba dot_online_color{0, 1, 0, 1};
  widgetry::Rgba dot_offline_color{0.6, 0.6, 0.6, 1};
  widgetry::Rgba table_online_color{0, 1, 0, 1};
  widgetry::Rgba table_offline_color{0.6, 0.6, 0.6, 1};
};

// The name label's text: the name, with " (Level: N)" when the row has an e-mail address.
QString friend_row_text(const std::string& nickname, const std::string& email, long long level,
                        bool chinese);
// The host title of a title level (1 to 13; others take the nearest).
QString host_title(long long level, bool chinese);

class FriendRow : public widgetry::BoxLayout {
  Q_OBJECT

 public:
  FriendRow(const std::string& language, const QString& font_name, QWidget* parent = nullptr);

  void bind_friend(RowController* controller, const FriendEntry& entry);
  void bind_request(RowController* controller, RowKind kind, const RequestEntry& entry);
  void set_styles(const RowStyle& style);
  // Presence as it changes while the row is shown.
  void set_presence(bool online, bool in_table);
  // Ticks or unticks the play-together box without telling the controller.
  void show_selected(bool selected);

  RowKind kind() const { return kind_; }
  const ServerId& user_id() const { return user_id_; }
  const ServerId& request_id() const { return request_id_; }
  const std::string& nickname() const { return nickname_; }
  bool online() const { return online_; }
  bool in_table() const { return in_table_; }

  widgetry::Label* dot = nullptr;
  widgetry::Label* table = nullptr;
  widgetry::Label* name_label = nullptr;
  widgetry::BoxLayout* actions = nullptr;
  widgetry::RoundedButton* btn_accept = nullptr;
  widgetry::RoundedButton* btn_decline = nullptr;
  widgetry::RoundedButton* btn_cancel = nullptr;
  widgetry::RoundedButton* btn_unfriend = nullptr;
  widgetry::BoxLayout* box_together = nullptr;
  widgetry::RoundedLabel* lbl_together = nullptr;
  widgetry::ScalableCheckBox* ckb_together = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void bind_common(RowController* controller, RowKind kind, const ServerId& user_id,
                   const std::string& nickname, const std::string& email, long long level);
  void apply_visibility();
  void apply_styles();

  bool chinese_;
  RowController* controller_ = nullptr;
  RowKind kind_ = RowKind::friend_row;
  ServerId user_id_;
  ServerId request_id_;
  std::string nickname_;
  bool online_ = false;
  bool in_table_ = false;
  RowStyle style_;
};

class TableRow : public widgetry::BoxLayout {
  Q_OBJECT

 public:
  TableRow(const std::string& language, const QString& font_name, QWidget* parent = nullptr);

  void bind_table(RowController* controller, const OpenTable& table);
  void set_styles(const RowStyle& style);
  const OpenTable& open_table() const { return table_; }

  widgetry::Label* name_label = nullptr;
  widgetry::Label* title_label = nullptr;
  widgetry::Label* status_label = nullptr;
  widgetry::BoxLayout* actions = nullptr;
  widgetry::RoundedButton* btn_join_table = nullptr;
  widgetry::RoundedButton* btn_add_friend = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void apply_styles();

  bool chinese_;
  RowController* controller_ = nullptr;
  OpenTable table_;
  RowStyle style_;
};

}  // namespace buddyboard
