/*
 * Switches one content area between the widgets of several tabs. build_tabs makes the buttons and
 * ends in select_tab, which a button's release also calls; select_tab shows the stored widget, or
 * shows the placeholder and asks the listeners, who answer through set_tab_content, at once or
 * later. A widget is shown by moving it into content_ and put away by park, which makes it a
 * hidden, unmanaged child of the panel. The QPointer entries in tab_contents_ turn null when an
 * owner deletes a widget, and its tab then counts as empty.
 */
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/metrics.h>
#include <widgetry/paint_shapes.h>

#include <QPainter>

namespace widgetry {

namespace {

// The content area paints its own background colour behind its child.
class ContentArea : public BoxLayout {
 public:
  explicit ContentArea(QWidget* parent) : BoxLayout(Orientation::horizontal, parent) {}
  void set_background(const Rgba& c) {
    background_ = c;
    update();
  }
  const Rgba& background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(box(), to_qcolor(background_));
  }

 private:
  Rgba background_{1, 1, 1, 1};
};

}  // namespace

RoundedButtonSimple::RoundedButtonSimple(const QString& text, const Rgba& normal,
                                         const Rgba& active, QWidget* parent)
    : Button(text, parent), normal_color_(normal), active_color_(active), fill_color_(normal) {
  // Empty names choose the flat fill, and alpha 0 lets the rounded shape show through until
  // another background colour is set.
  set_background_normal(QString());
  set_background_down(QString());
  set_background_color({0, 0, 0, 0});
}

void RoundedButtonSimple::set_active(bool active) {
  fill_color_ = active ? active_color_ : normal_color_;
  update();
}

void RoundedButtonSimple::paint_background(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(rounded_rect_path(QRectF(box()), {12}), to_qcolor(fill_color_));
  // The button's own flat fill lies over the rounded one.
  Button::paint_background(p);
}

CustomTabbedPanel::CustomTabbedPanel(const QStringList& tab_names, double font_size,
                                     double tab_height, QWidget* parent)
    : BoxLayout(Orientation::vertical, parent),
      tab_names_(tab_names),
      font_size_(font_size),
      tab_height_(tab_height < 0 ? dp(30) : tab_height),
      tab_contents_(static_cast<std::size_t>(tab_names.size()), nullptr),
      header_(new BoxLayout(Orientation::horizontal)),
      content_(new ContentArea(nullptr)),
      placeholder_(new Label(this)) {
  placeholder_->set_text(QStringLiteral("Loading..."));
  placeholder_->set_halign(HAlign::center);
  placeholder_->set_valign(VAlign::middle);
  placeholder_->set_wrap(true);
  placeholder_->hide();
  // The placeholder is a child of the panel from the start; without the mark the panel's own
  // column would place it as a row beside header and content.
  Container::set_unmanaged(placeholder_, true);
  header_->set_spacing(dp(5));
  set_size_hint(header_, 1.0, std::nullopt);
  header_->set_box_size(QSize(header_->width(), static_cast<int>(tab_height_)));
  add_widget(header_);
  add_widget(content_);
  build_tabs();
}

QWidget* CustomTabbedPanel::tab_content(int index) const {
  if (index < 0 || index >= static_cast<int>(tab_contents_.size())) return nullptr;
  return tab_contents_[static_cast<std::size_t>(index)];
}

const Rgba& CustomTabbedPanel::content_background_color() const {
  return static_cast<ContentArea*>(content_)->background();
}

void CustomTabbedPanel::set_content_background_color(const Rgba& rgba) {
  static_cast<ContentArea*>(content_)->set_background(rgba);
}

void CustomTabbedPanel::set_button_active(RoundedButtonSimple* btn, bool active) {
  btn->set_background_color(active ? ACTIVE_TAB : INACTIVE_TAB);
}

void CustomTabbedPanel::clear_content_area() {
  for (QWidget* child : content_->managed_children()) park(child);
}

void CustomTabbedPanel::park(QWidget* widget) {
  widget->hide();
  if (widget->parentWidget() != this) widget->setParent(this);
  Container::set_unmanaged(widget, true);
}

void CustomTabbedPanel::build_tabs() {
  // Old tab buttons may be mid-signal (a tab's release handler can rebuild the tabs).
  for (QWidget* old : header_->managed_children()) {
    park(old);
    old->deleteLater();
  }
  clear_content_area();
  tab_buttons_.clear();
  // Contents are kept by index: new names with the same count keep them, while a changed count
  // forgets them all.
  if (tab_contents_.size() != static_cast<std::size_t>(tab_names_.size())) {
    tab_contents_.assign(static_cast<std::size_t>(tab_names_.size()), nullptr);
  }
  set_size_hint(header_, 1.0, std::nullopt);
  header_->set_box_size(QSize(header_->width(), static_cast<int>(tab_height_)));
  const double share = tab_names_.isEmpty() ? 1.0 : 1.0 / static_cast<double>(tab_names_.size());
  for (int i = 0; i < tab_names_.size(); ++i) {
    auto* btn = new RoundedButtonSimple(tab_names_[i]);
    btn->set_font_size(0.9 * font_size_);
    set_size_hint(btn, share, 1.0);
    set_button_active(btn, i == selected_tab_index_);
    connect(btn, &ButtonBase::released, this, [this, i] { select_tab(i, true); });
    header_->add_widget(btn);
    tab_buttons_.push_back(btn);
  }
  do_layout();
  // Dispatching makes the current index count as a new selection, so its content is shown again
  // after the clearing above, or asked for; an index out of range leaves the area empty.
  select_tab(selected_tab_index_, true);
}

void CustomTabbedPanel::select_tab(int index, bool dispatch) {
  if (index < 0 || index >= tab_names_.size()) return;
  if (index == selected_tab_index_ && !dispatch) return;
  // Stored before the signal, so a listener that calls set_tab_content for this index has its
  // widget shown at once.
  selected_tab_index_ = index;
  for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
    set_button_active(tab_buttons_[i], static_cast<int>(i) == index);
  }
  QPointer<QWidget>& entry = tab_contents_[static_cast<std::size_t>(index)];
  // Only the entry is dropped here; show_placeholder below parks the widget if it is on show.
  if (!cache_contents_) entry = nullptr;
  if (entry) {
    show_content(entry);
    return;
  }
  show_placeholder();
  if (!dispatch) return;
  // Copied, because a listener of the signal may change tab_names_ before on_switch_ gets the
  // name.
  const QString name = tab_names_[index];
  emit tab_switched(index, name);
  if (on_switch_) on_switch_(*this, index, name);
}

void CustomTabbedPanel::set_tab_content(int index, QWidget* widget) {
  if (index < 0 || index >= static_cast<int>(tab_contents_.size())) return;
  tab_contents_[static_cast<std::size_t>(index)] = widget;
  if (widget == nullptr) {
    if (index == selected_tab_index_) show_placeholder();
    return;
  }
  if (index == selected_tab_index_) {
    show_content(widget);
  } else if (widget->parentWidget() != content_) {
    // A widget now in the content area is not parked, since the selected tab may be showing it.
    park(widget);
  }
}

void CustomTabbedPanel::show_content(QWidget* widget) {
  clear_content_area();
  // Clearing parks whatever was shown, perhaps this very widget, and park marks it unmanaged; so
  // the mark is lifted after clearing and before add_widget lays out.
  Container::set_unmanaged(widget, false);
  content_->add_widget(widget);
}

void CustomTabbedPanel::show_placeholder() {
  clear_content_area();
  placeholder_->set_font_size(font_size_);
  Container::set_unmanaged(placeholder_, false);
  content_->add_widget(placeholder_);
}

}  // namespace widgetry
