// The leaderboard panel laid over the table: a title, one tab per category of the leaderboard
// (rank, avatar, nickname and level of each checked entry, the user's own row marked, in a list
// that scrolls and opens with the user's row in view) and a Close button that removes the panel
// from its parent. Every text from the server is drawn as
// plain text. GUI thread only.
#pragma once

#include <tarnwick/dashboard/leaderboard/leaderboard_entries.h>

#include <widgetry/box_layout.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/label.h>
#include <widgetry/rounded_button.h>

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace leaderboard_ui {

struct PanelLook {
  widgetry::Rgba background{0.06, 0.07, 0.09, 0.95};
  widgetry::Rgba text{1, 1, 1, 1};
  widgetry::Rgba own_row{1.0, 0.55, 0.1, 0.45};
  widgetry::Rgba button{0.3, 0.6, 0.9, 1};
  // The folder of the avatar pictures and the one shown for an entry without a usable avatar.
  QString avatar_folder;
  QString default_avatar = QStringLiteral("avatar_47.png");
};

class LeaderBoardPanel : public widgetry::BoxLayout {
  Q_OBJECT

 public:
  // `lst_players` is the server's "results_by_category", checked here; `language` "CHN" gives
  // the Chinese texts. `my_user_id` marks the user's own rows (none: no row is marked).
  LeaderBoardPanel(const nlohmann::json& lst_players, int num_to_show, const std::string& language,
                   std::optional<long long> my_user_id, PanelLook look = {},
                   QWidget* parent = nullptr);

  const CheckedLeaderboard& leaderboard() const { return board_; }
  void set_font_name(const QString& family);
  void set_font_sp(double size);
  // A phone's least sizes in pixels: the tabs' captions (drawn smaller than the panel's font) no
  // smaller than `font`, the tabs and Close no lower than `button_height`. 0: none.
  void set_least_sizes(double font, double button_height);
  widgetry::RoundedButton* close_button() const { return close_; }
  // The scrolling list of each tab, in the tabs' order.
  std::vector<QScrollArea*> lists() const;
  // Takes the panel out of its parent and deletes it (later).
  void close_panel();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct CategoryList {
    QPointer<QScrollArea> list;
    QPointer<widgetry::BoxLayout> rows;
    QPointer<QWidget> own_row;  // null: the user is not in this category
    int row_count = 0;          // the heading included
    bool own_row_shown = false;
  };
  // Brings each list's own row into view once the list has its size.
  void show_own_rows();
  QWidget* build_category(const LeaderboardCategory& category);
  widgetry::Label* text_label(const QString& text, widgetry::HAlign align);
  void restyle();

  CheckedLeaderboard board_;
  bool chinese_;
  std::optional<long long> my_user_id_;
  PanelLook look_;
  QString font_name_;
  double font_sp_ = 16;
  double least_font_ = 0;
  double least_button_height_ = 0;
  std::vector<QPointer<widgetry::Label>> labels_;
  std::vector<QPointer<widgetry::BoxLayout>> rows_;
  std::vector<CategoryList> lists_;
  QPointer<widgetry::CustomTabbedPanel> tabs_;
  QPointer<widgetry::RoundedButton> close_;
};

// The tab name of a category: the known ones in the panel's language, others as the server
// names them.
QString category_title(const std::string& name, bool chinese);

}  // namespace leaderboard_ui
