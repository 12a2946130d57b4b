// A list that opens in the window under (or, without room, over) the widget it is attached to,
// as wide as that widget. A press anywhere outside the list closes it.
#pragma once

#include <widgetry/box_layout.h>
#include <widgetry/widget.h>

namespace widgetry {

class DropDown : public Widget {
  Q_OBJECT

 public:
  explicit DropDown(QWidget* parent = nullptr);

  // The list the options go into, top to bottom.
  BoxLayout* container() const { return list_; }
  void add_widget(QWidget* option);
  void clear_widgets();
  void open(QWidget* attach_to);
  void dismiss();
  bool is_open() const { return open_; }
  QRect list_geometry() const;

 signals:
  void dismissed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void reposition();

  BoxLayout* list_;
  QWidget* attached_ = nullptr;
  QWidget* window_ = nullptr;
  bool open_ = false;
};

}  // namespace widgetry
