/*
 * Builds a popup with a message and an OK button from a snapshot of the settings, opens it and
 * arranges its close. Button and timer both call dismiss on the popup; the dismissal runs
 * on_warning_close through a debounced binding and has the popup deleted. The notices share one
 * piece of state, the pointer to the newest OK button, which each opening overwrites and each
 * close reads.
 */
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/theme_rgba.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>
#include <widgetry/rounded_label.h>

#include <QPointer>

namespace tarnwick::settings {

namespace {

// The QPointer does not own the button and clears itself when the button is destroyed, so callers
// get null rather than a dangling address.
QPointer<widgetry::RoundedButton>& newest_ok() {
  static QPointer<widgetry::RoundedButton> button;
  return button;
}

}  // namespace

widgetry::RoundedButton* warning_popup_OK() { return newest_ok().data(); }

void open_warning_popup(shell::AppState& app, const table::ShownTable* shown, const QString& title,
                        const QString& message, bool disable_button, double dismiss_timer) {
  // One copy serves the whole build, so the colours and the language agree even if another thread
  // changes the settings meanwhile.
  const shell::Settings look = app.settings.get();
  const auto& sizes = table::table_sizes();
  const double spacing = widgetry::dp(app.facts.sizes.SPACING_SIZE * sizes.scale);

  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(spacing);
  content->set_padding(widgetry::Padding::all(spacing));

  auto* warning_label = new widgetry::RoundedLabel(message);
  warning_label->setObjectName(QStringLiteral("warning_label"));
  warning_label->set_font_size(sizes.font_size);
  // The message takes 0.6 of the height and the button bar 0.4, together the whole content box.
  widgetry::set_size_hint(warning_label, 1.0, 0.6);
  warning_label->set_color(table::rgba_of(look.bn_text_color));
  // Shown as given: its line breaks break the lines, nothing is cut short.
  warning_label->set_shorten(false);
  content->add_widget(warning_label);

  auto* button_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  widgetry::set_size_hint(button_bar, 0.4, 0.4);
  button_bar->set_spacing(spacing);
  // Half the spacing used around the content: with SPACING_SIZE 10 and scale 1 that is dp(5)
  // against dp(10).
  button_bar->set_padding(
      widgetry::Padding::all(widgetry::dp(app.facts.sizes.SPACING_SIZE * 0.5 * sizes.scale)));
  widgetry::set_pos_hint(button_bar, widgetry::CENTERED);

  auto* button_ok = new widgetry::RoundedButton(look.language == "CHN" ? QStringLiteral("确定")
                                                                       : QStringLiteral("OK"));
  button_ok->setObjectName(QStringLiteral("warning_ok_button"));
  widgetry::set_size_hint(button_ok, 1.0, 1.0);
  button_ok->set_font_size(sizes.font_size);
  button_ok->set_bg_color(table::rgba_of(look.button_color));
  button_ok->set_text_color(table::rgba_of(look.bn_text_color));
  widgetry::set_pos_hint(button_ok, widgetry::CENTERED);

  auto* warning_popup = new widgetry::Popup();
  warning_popup->setObjectName(QStringLiteral("warning_popup"));
  // The popup is the context object, so Qt drops the connection with it and the lambda cannot run
  // on a deleted popup.
  QObject::connect(button_ok, &widgetry::RoundedButton::released, warning_popup,
                   [warning_popup] { warning_popup->dismiss(); });
  // From here on the close of an older notice enables this button, not its own.
  newest_ok() = button_ok;
  button_bar->add_widget(button_ok);
  content->add_widget(button_bar);
  // Only on_warning_close enables it again, when some notice closes; until then this one has to go
  // by its timer or a touch outside.
  if (disable_button) button_ok->setDisabled(true);

  warning_popup->set_title(title);
  warning_popup->set_title_color(table::rgba_of(look.window_text_color));
  warning_popup->set_background_color(table::rgba_of(look.background_color));
  warning_popup->set_title_align(widgetry::HAlign::center);
  warning_popup->set_title_size(sizes.font_size);
  warning_popup->set_content(content);
  warning_popup->set_size_hint(0.5, 0.4);
  warning_popup->set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.6));
  warning_popup->open();

  // The handler keeps a reference to app and the bare shown pointer, so both must live until the
  // notice has closed.
  uiclock::bind_debounced_once(
      warning_popup, "on_dismiss",
      uiclock::DebouncedHandler1([&app, shown](QObject*) { on_warning_close(app, shown); }), 1);
  // A closed notice is gone for good; the timer then has nothing left to close.
  QObject::connect(warning_popup, &widgetry::Popup::dismissed, warning_popup,
                   &QObject::deleteLater);
  uiclock::schedule_once_for(
      warning_popup, [warning_popup] { warning_popup->dismiss(); }, dismiss_timer);
}

void on_warning_close(shell::AppState& app, const table::ShownTable* shown) {
  // The newest notice may have closed first: the message is still due when an older one closes.
  if (widgetry::RoundedButton* ok = warning_popup_OK()) ok->setDisabled(false);
  // The language is read again here, so the message follows the setting at the close, not at the
  // opening. Without a root screen nothing is written.
  if (table::GameScreen* root = shown_root(shown))
    root->set_message(app.settings.get().language == "CHN" ? "您现在可以继续了。"
                                                           : "Now you can continue.");
}

}  // namespace tarnwick::settings
