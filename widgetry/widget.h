// The base of the library's widgets: a QWidget with a logical box (the position and size the
// screens lay out) and an overflow margin around it for drawing that reaches beyond the box,
// such as a drop shadow or a shape scaled above 1, which Qt would otherwise clip.
#pragma once

#include <widgetry/hints.h>

#include <QMargins>
#include <QWidget>

namespace widgetry {

class Widget : public QWidget {
  Q_OBJECT

 public:
  explicit Widget(QWidget* parent = nullptr);

  // The box in the parent's coordinates (Qt orientation) and in the widget's own coordinates.
  QRect box_geometry() const;
  QRect box() const;
  void set_box_geometry(const QRect& box_in_parent);
  // Keeps the box's top-left corner, as QWidget::resize does; hints then place it.
  void set_box_size(const QSize& size);
  bool collide_point(const QPointF& local) const;

 protected:
  // The margin drawing may need around the box; call refresh_overflow() when it changes.
  virtual QMargins overflow() const { return {}; }
  void refresh_overflow();

 private:
  QMargins applied_;
};

// Box helpers that also serve plain QWidgets (whose box is their geometry).
QRect box_geometry_of(const QWidget* w);
void set_box_geometry_of(QWidget* w, const QRect& box_in_parent);

}  // namespace widgetry
