/*
 * Builds the message-and-two-buttons popup and holds the sizing and button-binding helpers that
 * the chat popup uses too. open_question_popup lays out the content, opens the popup and starts
 * its closing timer, then returns the parts. The buttons do nothing yet at that point: the caller
 * must bind `yes` and `no` itself, and should hold the popup through a QPointer if it uses it
 * later.
 */
#include <tarnwick/online/popups/question_popup.h>

#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace tarnwick::online {

QuestionPopup open_question_popup(const settings::PopupLook& look, const QString& title,
                                  const QString& message, const QString& yes_text,
                                  const QString& no_text, double bar_width, double close_after,
                                  QWidget* over) {
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look.spacing);
  content->set_padding(widgetry::Padding::all(look.spacing));
  QuestionPopup q;
  // The name in the message came from another user: plain text, never markup.
  q.message = new widgetry::RoundedLabel(message);
  // Every question popup gives its label and buttons these same names; the callers name only the
  // popup itself, so look the parts up within it.
  q.message->setObjectName(QStringLiteral("invitation_label"));
  q.message->set_font_size(look.font_size);
  q.message->set_color(look.bn_text_color);
  q.message->set_shorten(false);
  q.message->set_padding(look.spacing, 0);
  q.message->set_wrap(true);
  widgetry::set_size_hint(q.message, 1.0, 0.5);
  content->add_widget(q.message);

  auto* button_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  widgetry::set_size_hint(button_bar, bar_width, 0.5);
  button_bar->set_spacing(look.spacing);
  button_bar->set_padding(widgetry::Padding::all(look.spacing * 0.5));
  widgetry::set_pos_hint(button_bar, widgetry::CENTERED);
  q.yes = settings::themed_button(look, yes_text, 0.5, 1.0);
  q.yes->setObjectName(QStringLiteral("button_ok"));
  q.no = settings::themed_button(look, no_text, 0.5, 1.0);
  q.no->setObjectName(QStringLiteral("button_no"));
  for (auto* b : {q.yes, q.no}) {
    widgetry::set_pos_hint(b, widgetry::CENTERED);
    b->set_fit_width(true);
    button_bar->add_widget(b);
  }
  content->add_widget(button_bar);

  q.popup = settings::themed_popup(look, title, content, 0.4,
                                   popup_height(0.3, over, look.font_size, 11));
  q.popup->set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.6));
  q.popup->open(over ? over->window() : nullptr);
  QPointer<widgetry::Popup> guard(q.popup);
  // The popup may be answered and gone before the time is up, so the callback tests the guard
  // first. Running out of time only dismisses; no answer handler is called.
  uiclock::schedule_once_for(
      q.popup,
      [guard] {
        if (widgetry::Popup* p = guard.data()) p->dismiss();
      },
      close_after);
  return q;
}

// With a hint of 0.3, font size 20 and 11 lines, the text needs 220 pixels: a window 1000 high
// keeps 0.3, one 400 high gives 0.55, and one 200 high is capped at 1.0. `hint` must not exceed
// 1.0, as std::clamp needs ordered bounds.
double popup_height(double hint, const QWidget* over, double font_size, double lines) {
  const QWidget* window = over ? over->window() : QApplication::activeWindow();
  // Without a window, or before it has a height, there is nothing to divide by.
  if (window == nullptr || window->height() <= 0) return hint;
  return std::clamp(font_size * lines / window->height(), hint, 1.0);
}

// The debounce only spaces out releases of one button. A handler that must act once has to check
// the popup's state itself.
void on_release_once(widgetry::RoundedButton* button, std::function<void()> handler) {
  uiclock::bind_debounced_once(button, "on_release", uiclock::DebouncedHandler0(std::move(handler)),
                               2.0);
}

}  // namespace tarnwick::online
