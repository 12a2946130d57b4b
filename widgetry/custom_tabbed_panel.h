// A vertical panel with a row of tab buttons on top and one content area below. The selected
// tab's content is shown; a tab without content shows "Loading..." and tells the listeners
// (tab_switched and the on_switch callback) so they can hand the content in with
// set_tab_content. With cache_contents off a tab's content is dropped each time the tab is
// selected again, and the listeners hand it in again (the same widget or a new one).
//
// Ownership: the panel never deletes a content widget. A widget handed in becomes a Qt child of
// the panel, so it goes with the panel; when the panel drops it (replaced by set_tab_content,
// dropped with cache_contents off, or left out when build_tabs changes the number of tabs) it
// is hidden and stays a child of the panel, as a widget taken out of a QStackedWidget does.
// The owner may delete a content widget at any time (its tab then has no content), hand it in
// again, or give it another parent. An owner that builds new content for every selection
// deletes the old widget itself.
#pragma once

#include <widgetry/box_layout.h>
#include <widgetry/button.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace widgetry {

// A tab button: a button over a rounded fill (radius 12 px) of a normal and an active colour.
class RoundedButtonSimple : public Button {
  Q_OBJECT

 public:
  static constexpr Rgba DEFAULT_NORMAL{0.3, 0.6, 0.9, 1};
  static constexpr Rgba DEFAULT_ACTIVE{1, 0.5, 0, 1};

  explicit RoundedButtonSimple(const QString& text = {}, const Rgba& normal = DEFAULT_NORMAL,
                               const Rgba& active = DEFAULT_ACTIVE, QWidget* parent = nullptr);

  void set_active(bool active);
  const Rgba& fill_color() const { return fill_color_; }

 protected:
  void paint_background(QPainter& p) override;

 private:
  Rgba normal_color_;
  Rgba active_color_;
  Rgba fill_color_;
};

class CustomTabbedPanel : public BoxLayout {
  Q_OBJECT

 public:
  static constexpr Rgba ACTIVE_TAB{1.0, 0.5, 0.0, 1.0};
  static constexpr Rgba INACTIVE_TAB{0.2, 0.6, 1.0, 1.0};

  using SwitchCallback = std::function<void(CustomTabbedPanel&, int, const QString&)>;

  // tab_height < 0: 30 dp.
  explicit CustomTabbedPanel(const QStringList& tab_names = {}, double font_size = 18,
                             double tab_height = -1, QWidget* parent = nullptr);

  const QStringList& tab_names() const { return tab_names_; }
  // Kept until build_tabs runs again.
  void set_tab_names(const QStringList& names) { tab_names_ = names; }
  void set_font_size(double size) { font_size_ = size; }
  void set_tab_height(double height) { tab_height_ = height; }
  int selected_tab_index() const { return selected_tab_index_; }
  void set_selected_tab_index(int index) { selected_tab_index_ = index; }
  bool cache_contents() const { return cache_contents_; }
  void set_cache_contents(bool on) { cache_contents_ = on; }
  void set_on_switch(SwitchCallback cb) { on_switch_ = std::move(cb); }

  void build_tabs();
  void select_tab(int index, bool dispatch = true);
  // Stores `widget` (or no content, for nullptr) as the tab's content and shows it when the tab
  // is selected. A widget replaced here is dropped, not deleted.
  void set_tab_content(int index, QWidget* widget);
  void set_content_background_color(const Rgba& rgba);

  const std::vector<RoundedButtonSimple*>& tab_buttons() const { return tab_buttons_; }
  QWidget* tab_content(int index) const;
  BoxLayout* tab_header_bar() const { return header_; }
  BoxLayout* content_area() const { return content_; }
  const Rgba& content_background_color() const;

 signals:
  void tab_switched(int index, const QString& name);

 private:
  void show_content(QWidget* widget);
  void show_placeholder();
  void clear_content_area();
  // Hides a widget and keeps it, out of the layout, as a child of the panel.
  void park(QWidget* widget);
  static void set_button_active(RoundedButtonSimple* btn, bool active);

  QStringList tab_names_;
  double font_size_;
  double tab_height_;
  int selected_tab_index_ = 0;
  bool cache_contents_ = true;
  SwitchCallback on_switch_;
  std::vector<QPointer<QWidget>> tab_contents_;
  std::vector<RoundedButtonSimple*> tab_buttons_;
  BoxLayout* header_;
  BoxLayout* content_;
  Label* placeholder_;
};

}  // namespace widgetry
