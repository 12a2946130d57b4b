// The frame the invitation and join-request popups share: a message over two themed buttons, in a
// themed popup above the table's middle that closes by itself after a time.
#pragma once

#include <tarnwick/settings/popup_look.h>

#include <widgetry/popup.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <QString>

namespace tarnwick::online {

struct QuestionPopup {
  widgetry::Popup* popup = nullptr;
  widgetry::RoundedLabel* message = nullptr;
  widgetry::RoundedButton* yes = nullptr;
  widgetry::RoundedButton* no = nullptr;
};

// Builds and opens the popup; `bar_width` is the button bar's share of the popup's width.
QuestionPopup open_question_popup(const settings::PopupLook& look, const QString& title,
                                  const QString& message, const QString& yes_text,
                                  const QString& no_text, double bar_width, double close_after,
                                  QWidget* over);

// The popup's height as a share of the window: `hint`, or more where `lines` lines of the font
// would not fit in it (a phone held sideways, a large font), so no text is cut; at most the
// whole window.
double popup_height(double hint, const QWidget* over, double font_size, double lines);

// Binds `handler` to the button's release, once per 2 seconds at most.
void on_release_once(widgetry::RoundedButton* button, std::function<void()> handler);

}  // namespace tarnwick::online
