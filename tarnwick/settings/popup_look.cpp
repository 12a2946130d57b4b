/*
 * Gathers the language, sizes and theme colours into one PopupLook and builds buttons and popup
 * frames from it. A caller takes the look once with popup_look and passes it to themed_button and
 * themed_popup, so all parts of a popup match. The look is a plain copy: a later theme or language
 * change does not reach widgets already built from it.
 */
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/theme_rgba.h>
#include <widgetry/font_family.h>
#include <widgetry/metrics.h>

namespace tarnwick::settings {

QString PopupLook::text(const char* chinese_text, const char* english_text) const {
  return QString::fromUtf8(chinese ? chinese_text : english_text);
}

PopupLook popup_look(shell::AppState& app) {
  // One copy of the settings serves all the fields, so the language and the four colours belong to
  // the same moment.
  const shell::Settings settings = app.settings.get();
  const auto& sizes = table::table_sizes();
  PopupLook look;
  look.chinese = settings.language == "CHN";
  look.font_size = sizes.font_size;
  look.spacing = widgetry::dp(app.facts.sizes.SPACING_SIZE * sizes.scale);
  look.background_color = table::rgba_of(settings.background_color);
  look.window_text_color = table::rgba_of(settings.window_text_color);
  look.button_color = table::rgba_of(settings.button_color);
  look.bn_text_color = table::rgba_of(settings.bn_text_color);
  return look;
}

widgetry::RoundedButton* themed_button(const PopupLook& look, const QString& text, double size_x,
                                       double size_y) {
  auto* button = new widgetry::RoundedButton(text);
  widgetry::set_size_hint(button, size_x, size_y);
  button->set_font_size(look.font_size);
  button->set_bg_color(look.button_color);
  button->set_text_color(look.bn_text_color);
  return button;
}

widgetry::Popup* themed_popup(const PopupLook& look, const QString& title, QWidget* content,
                              double size_x, double size_y) {
  auto* popup = new widgetry::Popup();
  popup->set_title(title);
  popup->set_title_color(look.window_text_color);
  popup->set_title_font(widgetry::default_font_family());
  popup->set_title_bold(true);
  popup->set_title_size(look.font_size);
  popup->set_title_align(widgetry::HAlign::center);
  popup->set_background_color(look.background_color);
  popup->set_content(content);
  popup->set_size_hint(size_x, size_y);
  // The deletion waits for the event loop, because the popup is still emitting its own signal here
  // and must not be destroyed inside it.
  QObject::connect(popup, &widgetry::Popup::dismissed, popup, &QObject::deleteLater);
  return popup;
}

}  // namespace tarnwick::settings
