/*
 * Stores placement hints in a dynamic property of the widget. Every write goes through set_hints,
 * which replaces the whole struct and then lays out the parent if that is a Container.
 */
#include <widgetry/container.h>
#include <widgetry/hints.h>

#include <QVariant>

namespace widgetry {

namespace {
constexpr const char* HINTS_PROPERTY = "widgetry_hints";

void relayout_parent(QWidget* w) {
  if (auto* c = dynamic_cast<Container*>(w->parentWidget())) c->do_layout();
}
}  // namespace

Hints hints_of(const QWidget* w) {
  const QVariant v = w->property(HINTS_PROPERTY);
  return v.isValid() ? v.value<Hints>() : Hints{};
}

void set_hints(QWidget* w, const Hints& hints) {
  w->setProperty(HINTS_PROPERTY, QVariant::fromValue(hints));
  relayout_parent(w);
}

void set_size_hint(QWidget* w, std::optional<double> x, std::optional<double> y) {
  // Starts from the stored hints so that the position survives a change of size.
  Hints h = hints_of(w);
  h.size = SizeHint{x, y};
  set_hints(w, h);
}

void set_pos_hint(QWidget* w, const PosHint& pos) {
  Hints h = hints_of(w);
  h.pos = pos;
  set_hints(w, h);
}

}  // namespace widgetry
