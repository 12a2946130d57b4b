/*
 * Opens web links from marked-up text: a left press on a reference emits ref_pressed, and the
 * debounced handler bound in the constructor calls open_link.
 */
#include <uiclock/debounce.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/url_opener.h>

#include <QMouseEvent>

namespace widgetry {

HyperlinkLabel::HyperlinkLabel(const QString& text, QWidget* parent) : Label(parent) {
  // Names the base class because this class's own set_markup does nothing.
  Label::set_markup(true);
  set_text(text);
  uiclock::bind_debounced_once(
      this, "on_ref_press", [this](QObject*, const QString& ref) { open_link(ref); },
      LINK_DEBOUNCE_SECONDS);
}

void HyperlinkLabel::open_link(const QString& ref) { open_url(ref); }

void HyperlinkLabel::mousePressEvent(QMouseEvent* e) {
  const QString ref = ref_at(e->position());
  if (e->button() != Qt::LeftButton || ref.isEmpty()) {
    // An ignored press goes on to the parent widget.
    e->ignore();
    return;
  }
  e->accept();
  emit ref_pressed(ref);
}

}  // namespace widgetry
