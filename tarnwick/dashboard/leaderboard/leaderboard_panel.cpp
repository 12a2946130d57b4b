/*
 * Shows a checked leaderboard as a titled panel with one scrolling list per category in tabs and a
 * close button. The constructor checks the data once and builds the widgets, recording labels,
 * rows and lists as it goes. restyle then walks those records to apply font and sizes, and each
 * setter runs it again, so nothing is rebuilt but the tab captions. After a resize, each list is
 * scrolled once to the user's own row.
 */
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>

#include <widgetry/container.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/grid_layout.h>
#include <widgetry/hints.h>
#include <widgetry/metrics.h>
#include <widgetry/robust_image.h>

#include <QDir>
#include <QPainter>
#include <QPalette>
#include <QTimer>

namespace leaderboard_ui {

namespace {

QString zh_en(bool chinese, const char* zh, const char* en) {
  return QString::fromUtf8(chinese ? zh : en);
}

// A row is this many times the font size high, whatever the number of rows.
constexpr double ROW_HEIGHT = 1.6;

}  // namespace

// An unknown category is shown under the server's own name, the same in both languages; the empty
// name of a bare list becomes "Ranking".
QString category_title(const std::string& name, bool chinese) {
  struct Known {
    const char* key;
    const char* zh;
    const char* en;
  };
  static constexpr Known KNOWN[] = {{"", "排名", "Ranking"},
                                    {"level", "等级", "Level"},
                                    {"wins", "胜局", "Wins"},
                                    {"score", "得分", "Score"}};
  for (const Known& k : KNOWN) {
    if (name == k.key) return zh_en(chinese, k.zh, k.en);
  }
  return QString::fromStdString(name);
}

LeaderBoardPanel::LeaderBoardPanel(const nlohmann::json& lst_players, int num_to_show,
                                   const std::string& language, std::optional<long long> my_user_id,
                                   PanelLook look, QWidget* parent)
    : widgetry::BoxLayout(widgetry::Orientation::vertical, parent),
      board_(check_leaderboard(lst_players, num_to_show)),
      chinese_(language == "CHN"),
      my_user_id_(my_user_id),
      look_(std::move(look)),
      font_name_(QString::fromLatin1(widgetry::DEFAULT_FONT_FAMILY)) {
  setObjectName(QStringLiteral("leaderboard_panel"));
  set_spacing(widgetry::dp(6));
  set_padding(widgetry::Padding::all(widgetry::dp(10)));

  auto* title = text_label(zh_en(chinese_, "排行榜", "Leaderboard"), widgetry::HAlign::center);
  title->setObjectName(QStringLiteral("leaderboard_title"));
  title->set_bold(true);
  widgetry::set_size_hint(title, 1.0, 0.08);
  add_widget(title);

  QStringList names;
  for (const auto& category : board_.categories) names << category_title(category.name, chinese_);
  auto* tabs = new widgetry::CustomTabbedPanel(names, font_sp_);
  tabs->setObjectName(QStringLiteral("leaderboard_tabs"));
  widgetry::set_size_hint(tabs, 1.0, 0.8);
  tabs->set_content_background_color({look_.button.r, look_.button.g, look_.button.b, 0.25});
  // Tab i shows category i, because the captions were collected from the same vector in the same
  // order.
  for (std::size_t i = 0; i < board_.categories.size(); ++i)
    tabs->set_tab_content(static_cast<int>(i), build_category(board_.categories[i]));
  add_widget(tabs);
  tabs_ = tabs;

  auto* close = new widgetry::RoundedButton(zh_en(chinese_, "关闭", "Close"));
  close->setObjectName(QStringLiteral("leaderboard_close"));
  close->set_bg_color(look_.button);
  close->set_text_color(look_.text);
  widgetry::set_size_hint(close, 0.3, 0.1);
  widgetry::set_pos_hint(close, widgetry::PosHint().with_center_x(0.5));
  add_widget(close);
  close_ = close;
  QPointer<LeaderBoardPanel> self(this);
  connect(close, &widgetry::RoundedButton::released, this, [self] {
    if (self) self->close_panel();
  });
  // Comes last because restyle reaches only the widgets already recorded in labels_, rows_,
  // lists_, tabs_ and close_.
  restyle();
}

// Labels made here are recorded in labels_, which is how later font changes reach them; one
// created directly would keep its old font.
widgetry::Label* LeaderBoardPanel::text_label(const QString& text, widgetry::HAlign align) {
  auto* label = new widgetry::Label();
  label->set_text(text);
  label->set_halign(align);
  label->set_color(look_.text);
  label->set_shorten(true);
  labels_.emplace_back(label);
  return label;
}

QWidget* LeaderBoardPanel::build_category(const LeaderboardCategory& category) {
  CategoryList entry;
  auto* rows = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  rows->set_spacing(widgetry::dp(2));
  rows->set_padding(widgetry::Padding::all(widgetry::dp(4)));
  // The header and the entries share this helper, so their columns line up; the four width shares
  // add up to 1.0. A row has no height hint, which leaves its height to the fixed size set in
  // restyle.
  const auto add_row = [&](QWidget* rank, QWidget* avatar, QWidget* name, QWidget* level) {
    auto* row = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
    row->set_spacing(widgetry::dp(6));
    widgetry::set_size_hint(row, 1.0, std::nullopt);
    rows_.emplace_back(row);
    widgetry::set_size_hint(rank, 0.15, 1.0);
    widgetry::set_size_hint(avatar, 0.1, 1.0);
    widgetry::set_size_hint(name, 0.55, 1.0);
    widgetry::set_size_hint(level, 0.2, 1.0);
    for (QWidget* w : {rank, avatar, name, level}) row->add_widget(w);
    rows->add_widget(row);
    return row;
  };
  add_row(text_label(zh_en(chinese_, "名次", "Rank"), widgetry::HAlign::center),
          new widgetry::Widget(),
          text_label(zh_en(chinese_, "昵称", "Nickname"), widgetry::HAlign::left),
          text_label(zh_en(chinese_, "等级", "Level"), widgetry::HAlign::center));
  const QDir folder(look_.avatar_folder);
  for (const LeaderboardEntry& e : category.entries) {
    auto* avatar = new widgetry::RobustImage();
    // The fallback is set before the source so that it is already in place if loading the picture
    // fails.
    avatar->set_fallback_source(folder.filePath(look_.default_avatar));
    avatar->set_source(folder.filePath(e.avatar.empty() ? look_.default_avatar
                                                        : QString::fromStdString(e.avatar)));
    auto* row = add_row(text_label(QString::number(e.rank), widgetry::HAlign::center), avatar,
                        text_label(QString::fromStdString(e.nickname), widgetry::HAlign::left),
                        text_label(QString::number(e.level), widgetry::HAlign::center));
    // The first test is needed because two empty optionals compare equal: without it, an unknown
    // user would match each entry that has no user_id.
    if (my_user_id_ && e.user_id == my_user_id_) {
      entry.own_row = row;
      row->setObjectName(QStringLiteral("own_row"));
      // Qt paints the palette's Window colour behind a plain child widget only when this is on.
      row->setAutoFillBackground(true);
      QPalette palette = row->palette();
      palette.setColor(QPalette::Window, widgetry::to_qcolor(look_.own_row));
      row->setPalette(palette);
    }
  }
  // The rows stay at the top of a short list.
  rows->add_widget(new widgetry::Widget());
  auto* list = new QScrollArea();
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setWidgetResizable(true);
  list->setAutoFillBackground(false);
  list->viewport()->setAutoFillBackground(false);
  rows->setAutoFillBackground(false);
  list->setWidget(rows);
  entry.list = list;
  entry.rows = rows;
  // The extra one is the header row; the filler widget at the end is not counted.
  entry.row_count = static_cast<int>(category.entries.size()) + 1;
  lists_.push_back(entry);
  return list;
}

std::vector<QScrollArea*> LeaderBoardPanel::lists() const {
  std::vector<QScrollArea*> out;
  for (const CategoryList& c : lists_) out.push_back(c.list.data());
  return out;
}

void LeaderBoardPanel::resizeEvent(QResizeEvent* e) {
  widgetry::BoxLayout::resizeEvent(e);
  // After the tabs have placed their lists.
  QPointer<LeaderBoardPanel> self(this);
  // The zero timer runs once control is back in the event loop.
  QTimer::singleShot(0, this, [self] {
    if (self) self->show_own_rows();
  });
}

// Scrolls each list at most once, so later resizes do not undo the user's own scrolling. A list
// whose viewport has no height yet is skipped without being marked, and a later resize tries it
// again.
void LeaderBoardPanel::show_own_rows() {
  for (CategoryList& c : lists_) {
    QScrollArea* list = c.list.data();
    QWidget* own = c.own_row.data();
    if (c.own_row_shown || list == nullptr || own == nullptr) continue;
    const QWidget* view = list->viewport();
    if (view == nullptr || view->height() <= 0) continue;
    // The margin of half a row keeps part of the neighbouring row in sight where there is one.
    list->ensureWidgetVisible(own, 0, own->height() / 2);
    c.own_row_shown = true;
  }
}

void LeaderBoardPanel::set_font_name(const QString& family) {
  font_name_ = family;
  restyle();
}

// A size of zero or less is ignored and the old one stays in use.
void LeaderBoardPanel::set_font_sp(double size) {
  if (size > 0) font_sp_ = size;
  restyle();
}

void LeaderBoardPanel::set_least_sizes(double font, double button_height) {
  least_font_ = font;
  least_button_height_ = button_height;
  restyle();
}

// Can be run any number of times, as sizes are computed afresh from the stored values. The
// pointers are tested because a recorded widget may have been destroyed since.
void LeaderBoardPanel::restyle() {
  for (const auto& label : labels_) {
    if (!label) continue;
    label->set_font_name(font_name_);
    label->set_font_size(font_sp_);
  }
  if (auto* close = close_.data(); close != nullptr) {
    close->set_font_size(font_sp_);
    // The height hint is dropped so that the fixed height can hold; with no least height set, the
    // button keeps its 0.1 share of the panel.
    if (least_button_height_ > 0) {
      widgetry::set_size_hint(close, 0.3, std::nullopt);
      close->set_box_size(QSize(close->width(), static_cast<int>(least_button_height_ + 0.5)));
    }
  }
  // Rounded to the nearest pixel: a font size of 15 gives rows of 24.
  const int row_height = static_cast<int>(ROW_HEIGHT * font_sp_ + 0.5);
  for (const auto& row : rows_) {
    if (widgetry::BoxLayout* r = row.data(); r != nullptr)
      r->set_box_size(QSize(r->width(), row_height));
  }
  // A list longer than its tab scrolls: every row keeps its height.
  for (const CategoryList& c : lists_) {
    if (!c.rows) continue;
    const double padding = 2 * widgetry::dp(4);
    const double spacing = widgetry::dp(2) * std::max(0, c.row_count - 1);
    // The scroll area resizes its content but not below this minimum. With 10 entries, rows of 24
    // and dp(1) equal to one pixel, it is 11 * 24 + 20 + 8 = 292.
    c.rows->setMinimumHeight(static_cast<int>(c.row_count * row_height + spacing + padding));
  }
  if (widgetry::CustomTabbedPanel* tabs = tabs_.data(); tabs != nullptr) {
    // Read before build_tabs and selected again afterwards, so a restyle leaves the user on the
    // same tab. Dividing by 0.9 makes up for the reduced captions: a least font of 18 asks for 20,
    // which is drawn at 18.
    const int selected = tabs->selected_tab_index();
    // The tab panel draws its captions at 0.9 of its font size.
    tabs->set_font_size(std::max(font_sp_, least_font_ / 0.9));
    tabs->set_tab_height(std::max(1.5 * font_sp_, least_button_height_));
    tabs->build_tabs();
    tabs->select_tab(selected, false);
  }
}

// Usually reached from the close button's own signal, so the panel is hidden at once but deleted
// later; deleting it here would destroy the button while it is still emitting. The cast gives null
// for a missing parent or one that is not a Container.
void LeaderBoardPanel::close_panel() {
  if (auto* holder = qobject_cast<widgetry::Container*>(parentWidget()))
    holder->remove_widget(this);
  hide();
  deleteLater();
}

// The rounded background is drawn before the base class paints, so that it lies underneath.
void LeaderBoardPanel::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(widgetry::to_qcolor(look_.background));
  p.drawRoundedRect(rect(), widgetry::dp(10), widgetry::dp(10));
  widgetry::BoxLayout::paintEvent(e);
}

}  // namespace leaderboard_ui
