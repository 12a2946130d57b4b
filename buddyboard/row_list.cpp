/*
 * Shows a long list through a moving window of row widgets placed by hand on one tall content
 * widget. Scrolling, resizing and changes of row size or contents all lead to build_near_view(),
 * which drops the rows outside the window and asks the builder for those missing in it. built_
 * maps each index to its live widget and is the record of what exists.
 */
#include <buddyboard/row_list.h>

#include <widgetry/widget.h>

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace buddyboard {

RowList::RowList(QWidget* parent) : QScrollArea(parent), content_(new QWidget()) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // lay_out() sizes the content widget itself, from the row count.
  setWidgetResizable(false);
  content_->setAutoFillBackground(false);
  setWidget(content_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { build_near_view(); });
}

void RowList::set_rows(std::size_t count, Builder build) {
  for (auto& [index, row] : built_) {
    row->hide();
    // Later: the row may be in one of its own handlers now.
    row->deleteLater();
  }
  // The map, count and builder must be renewed before the scroll bar moves: setValue() may run
  // build_near_view() at once, which would otherwise keep old rows under the new indices.
  built_.clear();
  count_ = count;
  build_ = std::move(build);
  verticalScrollBar()->setValue(0);
  lay_out();
}

void RowList::set_row_height(int pixels) {
  if (pixels == row_height_) return;
  row_height_ = std::max(1, pixels);
  lay_out();
}

void RowList::set_spacing(int pixels) {
  if (pixels == spacing_) return;
  spacing_ = std::max(0, pixels);
  lay_out();
}

// With rows of 32 and a spacing of 4, row 3 starts at 3 * 36 = 108.
int RowList::row_top(std::size_t index) const {
  return static_cast<int>(index) * (row_height_ + spacing_);
}

std::vector<QWidget*> RowList::built_rows() const {
  std::vector<QWidget*> rows;
  rows.reserve(built_.size());
  for (const auto& [index, row] : built_) rows.push_back(row);
  return rows;
}

void RowList::show_row(std::size_t index) {
  if (index >= count_) return;
  ensureVisible(0, row_top(index) + row_height_ / 2, 0, row_height_ / 2 + spacing_);
  build_near_view();
}

bool RowList::viewportEvent(QEvent* e) {
  const bool handled = QScrollArea::viewportEvent(e);
  // The view's width changes with the window and with the scroll bar's coming and going.
  if (e->type() == QEvent::Resize) lay_out();
  return handled;
}

void RowList::lay_out() {
  // The list's height is a Qt widget's: beyond about 16 million pixels the rows would not fit;
  // a list from the largest answer the client reads stays well under it.
  const long long total =
      count_ == 0 ? 0 : static_cast<long long>(count_) * (row_height_ + spacing_) - spacing_;
  // Gaps lie only between rows, so 3 rows of 32 with a spacing of 4 take 3 * 36 - 4 = 104 pixels.
  // The limit is applied in long long, before the narrowing to int.
  const int height = static_cast<int>(std::min<long long>(total, QWIDGETSIZE_MAX));
  content_->resize(viewport()->width(), height);
  for (auto& [index, row] : built_)
    widgetry::set_box_geometry_of(row, QRect(0, row_top(index), content_->width(), row_height_));
  build_near_view();
}

void RowList::build_near_view() {
  if (count_ == 0 || !build_) return;
  const int step = row_height_ + spacing_;
  const int top = verticalScrollBar()->value();
  // With a step of 36, a scroll position of 1800 and a view 360 high, rows 50 to 60 are seen and
  // rows 10 to 100 are kept, if the list has that many.
  const std::size_t first_seen = static_cast<std::size_t>(std::max(0, top / step));
  const std::size_t last_seen =
      static_cast<std::size_t>(std::max(0, (top + viewport()->height()) / step));
  // The indices are unsigned, so a plain subtraction near the top would wrap to a huge number.
  const std::size_t first = first_seen > NEAR_ROWS ? first_seen - NEAR_ROWS : 0;
  const std::size_t last = std::min(count_ - 1, last_seen + NEAR_ROWS);
  for (auto it = built_.begin(); it != built_.end();) {
    if (it->first >= first && it->first <= last) {
      ++it;
      continue;
    }
    // deleteLater() acts only once control is back in the event loop, so the row is hidden now.
    it->second->hide();
    it->second->deleteLater();
    it = built_.erase(it);
  }
  for (std::size_t i = first; i <= last; ++i) {
    if (built_.count(i) != 0) continue;
    QWidget* row = build_(i);
    // A null row is not recorded, so the builder is asked for this index again on the next pass.
    if (row == nullptr) continue;
    row->setParent(content_);
    widgetry::set_box_geometry_of(row, QRect(0, row_top(i), content_->width(), row_height_));
    row->show();
    built_.emplace(i, row);
  }
}

}  // namespace buddyboard
