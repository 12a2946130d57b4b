/*
 * Builds the settings popup row by row and binds its controls to their handlers. One shared
 * SettingsPopupState links them: the opening fills it with the application, the hooks and pointers
 * to the widgets, and the handlers for the avatar, music, Default and Apply controls each keep a
 * share of it. The theme chooser works on the application directly, and the switches only flip
 * themselves until Apply reads them. The application pointer and hooks go into the state first,
 * since the handlers depend on them.
 */
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/settings/theme_switch.h>
#include <tarnwick/shell/app_state.h>
#include <uiclock/debounce.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/rounded_label.h>

#include <algorithm>

namespace tarnwick::settings {

namespace {

using widgetry::BoxLayout;
using widgetry::GridLayout;
using widgetry::Orientation;

// Returns the widget with its own type, so a call can wrap a `new` expression and the result still
// has the subclass's methods. The names are read as Latin-1, so they should stay plain ASCII.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

widgetry::RoundedLabel* row_label(const PopupLook& look, const char* name, const QString& text,
                                  double size_x) {
  auto* label = named(new widgetry::RoundedLabel(text), name);
  widgetry::set_size_hint(label, size_x, 1.0);
  label->set_font_size(look.font_size);
  label->set_text_color(look.bn_text_color);
  label->set_bg_color(look.button_color);
  return label;
}

widgetry::Label* spacer(const char* name) {
  auto* label = named(new widgetry::Label(), name);
  widgetry::set_size_hint(label, 0.1, 1.0);
  return label;
}

// Six rows of 0.14 and the Close button's 0.14 take 0.98 of the content's height. Another row of
// this height would bring the sum to 1.12, so the shares would have to be cut.
BoxLayout* box_row(const PopupLook& look, const char* name) {
  auto* row = named(new BoxLayout(Orientation::horizontal), name);
  widgetry::set_size_hint(row, 1.0, 0.14);
  row->set_spacing(0.5 * look.spacing);
  return row;
}

GridLayout* grid_row(const PopupLook& look, const char* name) {
  auto* row = named(new GridLayout(3), name);
  widgetry::set_size_hint(row, 1.0, 0.14);
  row->set_spacing(0.5 * look.spacing);
  return row;
}

widgetry::SpinnerStyle chooser_style(const PopupLook& look) {
  widgetry::SpinnerStyle style;
  style.dropdown_font_size = look.font_size;
  style.dropdown_height = 3 * look.spacing;
  style.dropdown_bg_color = look.button_color;
  style.dropdown_text_color = look.bn_text_color;
  return style;
}

widgetry::StyledSpinner* chooser(const PopupLook& look, const char* name, const QString& text,
                                 const QStringList& values, double size_x) {
  auto* spinner = named(new widgetry::StyledSpinner(text, values, chooser_style(look)), name);
  widgetry::set_size_hint(spinner, size_x, 1.0);
  spinner->set_font_size(look.font_size);
  return spinner;
}

// A switch row's switch: what the settings record holds, off and disabled without audio.
widgetry::ColoredSwitch* toggle(const char* name, bool on, bool no_audio) {
  auto* sw = named(new widgetry::ColoredSwitch(), name);
  widgetry::set_size_hint(sw, 0.35, 1.0);
  // A stored "on" still shows as off when there is no audio driver, and the disabled switch cannot
  // be turned back on by a tap.
  sw->set_active(on && !no_audio);
  sw->setDisabled(no_audio);
  // The flip is made by on_toggle on release, so the switch changes only through this binding and
  // the set_active call above.
  uiclock::bind_debounced_once(sw, "on_release", uiclock::DebouncedHandler1(on_toggle), 1);
  return sw;
}

QStringList theme_names() {
  QStringList names;
  // The name is converted by pointer and length, which does not rely on a terminating zero after
  // it.
  for (const auto& [name, colours] : shell::THEMES())
    names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  return names;
}

}  // namespace

// An object that is not a ColoredSwitch, or a null one, is ignored, because the cast then yields
// null.
void on_toggle(QObject* instance) {
  if (auto* sw = qobject_cast<widgetry::ColoredSwitch*>(instance)) sw->set_active(!sw->active());
}

SettingsPopupRef open_settings_popup(shell::AppState& app, const SettingsHooks& hooks) {
  const PopupLook look = popup_look(app);
  const bool no_audio = app.facts.NO_AUDIO_DRIVER;
  auto st = std::make_shared<SettingsPopupState>();
  st->state = &app;
  st->hooks = hooks;

  auto* content = named(new BoxLayout(Orientation::vertical), "settings_content");
  content->set_spacing(look.spacing);
  content->set_padding(widgetry::Padding::all(look.spacing));

  // The switches open on what the record holds; a key it lacks counts as off.
  const shell::Settings settings = app.settings.with([](shell::Settings& s) {
    // Both flags are also written back into the settings in memory, which brings them in line with
    // the record before the copy for this popup is returned. A flag that differed from the record
    // is overwritten by opening the popup.
    s.music_on = s.params.music_on().value_or(false);
    s.sound_effect_on = s.params.sound_effect_on().value_or(false);
    return s;
  });

  auto* name_bar = box_row(look, "name_bar");
  name_bar->add_widget(row_label(look, "name_label", look.text("玩家昵称", "Nickname"), 0.4));
  auto* name_input = named(
      new QLineEdit(QString::fromStdString(settings.params.nickname().value_or(""))), "name_input");
  QFont input_font = name_input->font();
  // The input's text is nine tenths of the table's font size, rounded to the nearest pixel: 21
  // gives 18.9 and so 19. The lower bound of 1 is needed because Qt accepts only pixel sizes above
  // zero.
  input_font.setPixelSize(std::max(1, static_cast<int>(0.9 * look.font_size + 0.5)));
  name_input->setFont(input_font);
  widgetry::set_size_hint(name_input, 0.6, 1.0);
  name_bar->add_widget(name_input);
  content->add_widget(name_bar);
  // The state's widget members are QPointers, so they turn null when the popup is deleted; a
  // handler that runs later can test them instead of touching freed memory.
  st->name_input = name_input;

  auto* theme_bar = grid_row(look, "theme_bar");
  auto* theme_spinner =
      chooser(look, "theme_spinner", QString::fromStdString(settings.background_theme),
              theme_names(), 0.35);
  // This handler captures the application and a copy of the hooks, not the shared state, as a
  // theme choice leaves nothing pending for Apply.
  uiclock::bind_debounced_once(
      theme_spinner, "text",
      uiclock::DebouncedHandlerText(
          [&app, hooks](QObject*, const QString& name) { on_theme_selected(app, hooks, name); }),
      2);
  theme_bar->add_widget(row_label(look, "theme_label", look.text("颜色主题", "Color Theme"), 0.55));
  theme_bar->add_widget(spacer("theme_spacer_1"));
  theme_bar->add_widget(theme_spinner);
  content->add_widget(theme_bar);

  auto* music_bar = grid_row(look, "music_bar");
  music_bar->add_widget(
      row_label(look, "music_toggle_label", look.text("背景音乐", "Game Music"), 0.55));
  music_bar->add_widget(spacer("music_bar_spacer_1"));
  st->music_toggle_switch = toggle("music_toggle_switch", settings.music_on, no_audio);
  music_bar->add_widget(st->music_toggle_switch);
  content->add_widget(music_bar);

  auto* sound_bar = grid_row(look, "sound_bar");
  sound_bar->add_widget(
      row_label(look, "sound_effect_toggle_label", look.text("游戏音效", "Sound Effects"), 0.55));
  sound_bar->add_widget(spacer("sound_bar_spacer_1"));
  st->sound_effect_toggle_switch =
      toggle("sound_effect_toggle_switch", settings.sound_effect_on, no_audio);
  sound_bar->add_widget(st->sound_effect_toggle_switch);
  content->add_widget(sound_bar);

  auto* button_bar = box_row(look, "button_bar");
  st->avatar_spinner_text = look.text("玩家", "Player ");
  // The order matters: a name's index is the local player number, 0 for the player's own seat and
  // 1 to 3 for the others. Both languages must list the seats in the same order.
  st->player_name_list = look.chinese
                             ? QStringList{QStringLiteral("你自己"), QStringLiteral("玩家 1"),
                                           QStringLiteral("玩家 2"), QStringLiteral("玩家 3")}
                             : QStringList{QStringLiteral("Yourself"), QStringLiteral("Player 1"),
                                           QStringLiteral("Player 2"), QStringLiteral("Player 3")};
  auto* avatar_spinner =
      chooser(look, "avatar_spinner", st->avatar_spinner_text, st->player_name_list, 0.3);
  st->avatar_spinner = avatar_spinner;
  // The handlers hold the state; the popup's widgets hold the handlers, and the state holds no
  // widget, so it goes with the popup.
  uiclock::bind_debounced_once(avatar_spinner, "text",
                               uiclock::DebouncedHandlerText([st](QObject*, const QString& name) {
                                 select_avatar_popup(st, name);
                               }),
                               1);
  button_bar->add_widget(row_label(look, "avatar_label", look.text("选择头像", "Avatar"), 0.3));
  button_bar->add_widget(avatar_spinner);
  // Kept in the state because choose_music uses the same text again as the title of its popup.
  st->music_button_text = look.text("选择音乐", "Music");
  auto* music_button = named(themed_button(look, st->music_button_text, 0.3, 1.0), "music_button");
  music_button->setDisabled(no_audio);
  uiclock::bind_debounced_once(music_button, "on_release",
                               uiclock::DebouncedHandler0([st] { choose_music(st); }), 1);
  button_bar->add_widget(music_button);

  auto* apply_bar = box_row(look, "apply_bar");
  auto* default_button =
      named(themed_button(look, look.text("默认设置", "Default"), 0.5, 1.0), "default_button");
  uiclock::bind_debounced_once(default_button, "on_release",
                               uiclock::DebouncedHandler0([st] { default_settings(*st); }), 1);
  apply_bar->add_widget(default_button);
  auto* apply_button =
      named(themed_button(look, look.text("保存设置", "Apply"), 0.5, 1.0), "apply_button");
  uiclock::bind_debounced_once(apply_button, "on_release",
                               uiclock::DebouncedHandler0([st] { apply_settings(*st); }), 1);
  apply_bar->add_widget(apply_button);
  // Rows appear in the order they are added to the content, so the avatar and music row stands
  // above Default and Apply, although both were built before either was added.
  content->add_widget(button_bar);
  content->add_widget(apply_bar);

  auto* button_close =
      named(themed_button(look, look.text("关闭", "Close"), 0.3, 0.14), "button_close");
  widgetry::set_pos_hint(button_close, widgetry::PosHint().with_center_x(0.5));
  content->add_widget(button_close);

  // A phone's short landscape window leaves a third of its width too narrow for the row captions.
  const bool phone = app.facts.device.DEVICE_TYPE == "phone";
  auto* popup = named(themed_popup(look, look.text("游戏设置", "Game Settings"), content,
                                   phone ? 0.5 : 0.3, phone ? 0.9 : 0.7),
                      "settings_popup");
  st->settings_popup = popup;
  // The popup is the connection's context object, so the connection ends with it and the captured
  // pointer is not used after deletion.
  QObject::connect(button_close, &widgetry::RoundedButton::released, popup,
                   [popup] { popup->dismiss(); });
  popup->open();
  // The caller may drop the returned reference; the copies inside the bound handlers keep the
  // state alive.
  return st;
}

}  // namespace tarnwick::settings
