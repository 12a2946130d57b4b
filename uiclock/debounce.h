// bind_debounced_once: binds a handler to a widget's event so that a burst of the event runs it
// once. The first event runs the handler at once; events of the same binding within
// `min_interval` seconds of that run are dropped; the next one after the quiet time runs it
// again. Time comes from the GUI clock, so tests drive it with the virtual clock.
//
// Event names map to the widgets' signals: "on_release" -> released, "on_press" -> pressed,
// "on_dismiss" -> dismissed, "on_open" -> opened, "on_choose" -> chosen, "on_ref_press" ->
// ref_pressed, "on_tab_switch" -> tab_switched, "text" -> text_changed; any other name is taken as
// the name of a signal itself. The binding lives as long as the widget.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string_view>

namespace uiclock {

// The handler forms: no arguments; the widget; the widget and the event's text argument (the
// reference of "on_ref_press", the path of "on_choose", the new text of "text"); the widget and
// every argument of the signal.
using DebouncedHandler0 = std::function<void()>;
using DebouncedHandler1 = std::function<void(QObject*)>;
using DebouncedHandlerText = std::function<void(QObject*, const QString&)>;
using DebouncedHandlerArgs = std::function<void(QObject*, const QVariantList&)>;

// Returns false (and logs an error) when the widget has no such event.
bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandler0 handler,
                         double min_interval);
bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandler1 handler,
                         double min_interval);
bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandlerText handler,
                         double min_interval);
bool bind_debounced_once(QObject* widget, std::string_view event_name, DebouncedHandlerArgs handler,
                         double min_interval);

// The signal name an event name maps to ("on_release" -> "released").
QByteArray signal_for_event(std::string_view event_name);

}  // namespace uiclock
