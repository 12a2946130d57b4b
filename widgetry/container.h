// The base of the layouts that place their children by hints: it lays them out whenever its
// size or its children change, synchronously when asked through add_widget or do_layout.
#pragma once

#include <widgetry/layout_math.h>
#include <widgetry/widget.h>

#include <vector>

namespace widgetry {

class Container : public Widget {
  Q_OBJECT

 public:
  explicit Container(QWidget* parent = nullptr);

  // Reparents `child` here, shows it and lays out at once.
  void add_widget(QWidget* child);
  // Takes the child out (it loses its parent and belongs to the caller again).
  void remove_widget(QWidget* child);
  // Takes every managed child out and deletes it (later: one may be sending a signal now).
  void clear_widgets();
  // The managed children in the order they were added.
  std::vector<QWidget*> managed_children() const;
  void do_layout();

  // A child marked unmanaged (a popup overlay, a card layer) is never moved by the layout.
  static void set_unmanaged(QWidget* child, bool unmanaged = true);

 protected:
  virtual std::vector<BoxF> place(const BoxF& self,
                                  const std::vector<LayoutChild>& children) const = 0;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool layout_posted_ = false;
  bool in_layout_ = false;
};

}  // namespace widgetry
