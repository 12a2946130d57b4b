// The panel's scrolling list: rows of one height, of which only those in view and a few screens
// around it exist as widgets, so a list of any length costs no more widgets than a long screen.
// The owner says how many rows there are and builds the one at an index when it comes near view;
// rows that scroll far away are deleted, and built again when they come back.
#pragma once

#include <QScrollArea>

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

namespace buddyboard {

class RowList : public QScrollArea {
  Q_OBJECT

 public:
  // Rows built beyond each edge of the view.
  static constexpr std::size_t NEAR_ROWS = 40;

  using Builder = std::function<QWidget*(std::size_t index)>;

  explicit RowList(QWidget* parent = nullptr);

  // A new list of `count` rows (every row built before is dropped) from the top.
  void set_rows(std::size_t count, Builder build);
  std::size_t count() const { return count_; }
  void set_row_height(int pixels);
  int row_height() const { return row_height_; }
  void set_spacing(int pixels);
  // The rows that exist now, in the list's order.
  std::vector<QWidget*> built_rows() const;
  // Scrolls so that row `index` is in view, and builds what is then near it.
  void show_row(std::size_t index);

 protected:
  bool viewportEvent(QEvent* e) override;

 private:
  void lay_out();
  void build_near_view();
  int row_top(std::size_t index) const;

  QWidget* content_;
  Builder build_;
  std::size_t count_ = 0;
  int row_height_ = 32;
  int spacing_ = 0;
  std::map<std::size_t, QWidget*> built_;
};

}  // namespace buddyboard
