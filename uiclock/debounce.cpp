/*
 * Connects a widget's signal to a relay object that decides by time whether the handler runs.
 * bind_debounced_once turns the event name into a signal name, finds that signal in the
 * meta-object, picks a matching fire overload and connects the two; from then on an emission goes
 * through fire to accept. The other handler forms are wrapped into DebouncedHandlerArgs, so there
 * is a single path. Each binding has its own relay and its own last run, so two bindings on one
 * event do not hold each other back.
 */
#include <tarnlog/logger.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>

#include <QMetaMethod>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace uiclock {

namespace {

// Absorbs rounding in sums of decimal delays: 0.15 s after the run counts as 0.15 s.
constexpr double EPSILON = 1e-9;

// One binding: a child of the widget, so it lives exactly as long as the widget.
class DebounceRelay : public QObject {
  Q_OBJECT

 public:
  DebounceRelay(QObject* widget, std::string event, DebouncedHandlerArgs handler,
                double min_interval)
      : QObject(widget),
        widget_(widget),
        event_(std::move(event)),
        handler_(std::move(handler)),
        interval_(min_interval) {}

 public slots:
  // The overloads share the name fire, which slot_for searches for; passing on another signal
  // signature needs another overload here.
  void fire() { accept({}); }
  void fire(bool b) { accept({b}); }
  void fire(const QString& s) { accept({s}); }
  void fire(int i, const QString& s) { accept({i, s}); }

 private:
  void accept(const QVariantList& args) {
    const double now = now_seconds();
    // Dropped events leave last_run_ alone, so a steady stream still runs the handler about once
    // per interval. With 0.15 and a run at 1.00, an event at 1.10 is dropped and one at 1.15 runs.
    if (last_run_ && now - *last_run_ < interval_ - EPSILON) return;
    // Set before the call, so that an event the handler itself raises within the interval is
    // dropped too, and a handler that throws still uses up its interval.
    last_run_ = now;
    // It runs inside the widget's signal: nothing it throws may reach the event loop.
    try {
      handler_(widget_, args);
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("The {} handler of {} failed: {}", event_, widget_->metaObject()->className(),
                     e.what());
    } catch (...) {
      TARN_LOG_ERROR("The {} handler of {} failed", event_, widget_->metaObject()->className());
    }
  }

  QObject* widget_;
  std::string event_;
  DebouncedHandlerArgs handler_;
  double interval_;
  std::optional<double> last_run_;
};

// The relay slot with the most parameters that the signal can feed.
QMetaMethod slot_for(const QMetaMethod& signal) {
  const QMetaObject& mo = DebounceRelay::staticMetaObject;
  QMetaMethod best;
  // Starting at methodOffset leaves out the methods inherited from QObject.
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
    const QMetaMethod m = mo.method(i);
    if (m.methodType() != QMetaMethod::Slot || m.name() != "fire") continue;
    if (m.parameterCount() > signal.parameterCount()) continue;
    bool fits = true;
    for (int p = 0; p < m.parameterCount(); ++p) {
      fits = fits && m.parameterMetaType(p) == signal.parameterMetaType(p);
    }
    // A signal (int, QString) fits fire() and fire(int, QString), and the longer one wins; for
    // (double) only fire() fits, and the handler gets no arguments. Since fire() fits every
    // signal, a valid signal always gets a slot.
    if (fits && (!best.isValid() || m.parameterCount() > best.parameterCount())) best = m;
  }
  return best;
}

}  // namespace

QByteArray signal_for_event(std::string_view event_name) {
  static const std::pair<std::string_view, const char*> MAP[] = {
      {"on_release", "released"},        {"on_press", "pressed"},
      {"on_dismiss", "dismissed"},       {"on_open", "opened"},
      {"on_choose", "chosen"},           {"on_ref_press", "ref_pressed"},
      {"on_tab_switch", "tab_switched"}, {"text", "text_changed"},
  };
  for (const auto& [event, signal] : MAP) {
    if (event == event_name) return QByteArray(signal);
  }
  // The length is passed because a string_view need not end in a null character.
  return QByteArray(event_name.data(), static_cast<qsizetype>(event_name.size()));
}

bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandlerArgs handler,
                         double min_interval) {
  if (widget == nullptr) {
    TARN_LOG_ERROR("bind_debounced_once: no widget for event {}", std::string(event_name));
    return false;
  }
  const QByteArray wanted = signal_for_event(event_name);
  const QMetaObject* mo = widget->metaObject();
  QMetaMethod signal;
  // Counting from 0 takes in inherited signals; of overloads with one name, the lowest index is
  // used.
  for (int i = 0; i < mo->methodCount() && !signal.isValid(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() == QMetaMethod::Signal && m.name() == wanted) signal = m;
  }
  const QMetaMethod slot = signal.isValid() ? slot_for(signal) : QMetaMethod();
  if (!slot.isValid()) {
    TARN_LOG_ERROR("bind_debounced_once: {} has no event {}", mo->className(),
                   std::string(event_name));
    return false;
  }
  auto* relay =
      new DebounceRelay(widget, std::string(event_name), std::move(handler), min_interval);
  return static_cast<bool>(QObject::connect(widget, signal, relay, slot));
}

bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandler0 handler,
                         double min_interval) {
  return bind_debounced_once(
      widget, event_name,
      DebouncedHandlerArgs([h = std::move(handler)](QObject*, const QVariantList&) { h(); }),
      min_interval);
}

bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandler1 handler,
                         double min_interval) {
  return bind_debounced_once(
      widget, event_name,
      DebouncedHandlerArgs([h = std::move(handler)](QObject* w, const QVariantList&) { h(w); }),
      min_interval);
}

bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandlerText handler,
                         double min_interval) {
  return bind_debounced_once(
      widget, event_name,
      DebouncedHandlerArgs([h = std::move(handler)](QObject* w, const QVariantList& args) {
        QString text;
        for (const QVariant& a : args) {
          // With several strings the last one wins; with none, the handler gets an empty text.
          if (a.typeId() == QMetaType::QString) text = a.toString();
        }
        h(w, text);
      }),
      min_interval);
}

}  // namespace uiclock

#include "debounce.moc"
