// The look every popup of the settings takes when it is built: the language, the table's font
// size and spacing, and the current theme's colours, with the builders of its themed buttons
// and its popup frame.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <widgetry/popup.h>
#include <widgetry/rgba.h>
#include <widgetry/rounded_button.h>

#include <QString>

namespace tarnwick::settings {

struct PopupLook {
  bool chinese = false;
  double font_size = 0;  // the table's, in pixels
  double spacing = 0;    // the popups' spacing and padding, in pixels
  widgetry::Rgba background_color;
  widgetry::Rgba window_text_color;
  widgetry::Rgba button_color;
  widgetry::Rgba bn_text_color;

  QString text(const char* chinese_text, const char* english_text) const;
};

// The look of this moment; `chinese` when the language is "CHN".
PopupLook popup_look(shell::AppState& state);

// A rounded button with the theme's fill and text colours, the table's font size and its size
// hint.
widgetry::RoundedButton* themed_button(const PopupLook& look, const QString& text, double size_x,
                                       double size_y);

// A popup with its title centred in the bold font, the theme's background, `content`, and a
// size of the window; it deletes itself once dismissed.
widgetry::Popup* themed_popup(const PopupLook& look, const QString& title, QWidget* content,
                              double size_x, double size_y);

}  // namespace tarnwick::settings
