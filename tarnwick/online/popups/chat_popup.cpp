/*
 * Builds the table's message popup and carries what is typed to the server through the caller's
 * callback. Send runs the input through chat_message, whose verdict decides whether the text is
 * dropped, refused with a shown message or passed to `send`. The answer callback then closes the
 * popup, whether the send worked or not. Cancel and a timer close it as well, so callbacks that
 * may run late hold the popup through a QPointer and test it before use.
 */
#include <tarnwick/online/popups/chat_popup.h>
#include <tarnwick/online/popups/question_popup.h>

#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>
#include <widgetry/rounded_label.h>

#include <QEvent>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

namespace tarnwick::online {

namespace {

// The prompt is the field's first text: the first focus selects it all, so what is typed
// replaces it. A click that gave that focus would put the cursor inside the prompt, so it is
// taken here; later clicks place the cursor as usual.
class SelectOnFirstFocus final : public QObject {
 public:
  // The field is the parent, so the filter is deleted with it and the caller need not keep a
  // pointer.
  explicit SelectOnFirstFocus(QPlainTextEdit* field)
      : QObject(field), field_(field), viewport_(field->viewport()) {
    field->installEventFilter(this);
    viewport_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Returning false lets the field still handle the focus itself. Focus gained by keyboard
    // leaves take_press_ false, so the next click places the cursor normally.
    if (watched == field_ && e->type() == QEvent::FocusIn && first_) {
      first_ = false;
      take_press_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
      field_->selectAll();
      return false;
    }
    // Compared by address: the filter still hears the viewport while the field is destroyed.
    if (watched != viewport_) return false;
    // Covers both orders of a first click: focus came first and set take_press_, or the press came
    // first and first_ is still true.
    if (e->type() == QEvent::MouseButtonPress && (first_ || take_press_)) {
      // Setting the focus here can run the FocusIn branch above within this call, which sets
      // take_press_. It is therefore cleared only afterwards, or the next click would be swallowed
      // too.
      if (first_) field_->setFocus(Qt::MouseFocusReason);
      field_->selectAll();
      take_press_ = false;
      take_release_ = true;
      return true;
    }
    // The release that belongs to the taken press is taken as well, so the field never sees half a
    // click.
    if (e->type() == QEvent::MouseButtonRelease && take_release_) {
      take_release_ = false;
      return true;
    }
    return false;
  }

 private:
  QPlainTextEdit* field_;
  QObject* viewport_;
  bool first_ = true;
  bool take_press_ = false;
  bool take_release_ = false;
};

}  // namespace

// Trimming comes first, so surrounding white space neither counts towards the limit nor makes a
// message. toUcs4 counts a surrogate pair as one: 100 emoji of two QChars each pass, although
// size() would say 200.
ChatMessage chat_message(const QString& input) {
  ChatMessage m;
  m.text = input.trimmed();
  if (m.text.isEmpty()) {
    m.check = ChatCheck::empty;
  } else if (m.text.toUcs4().size() > CHAT_MAX_CHARACTERS) {
    m.check = ChatCheck::too_long;
  } else {
    m.check = ChatCheck::ok;
  }
  return m;
}

widgetry::Popup* open_chat_popup(const settings::PopupLook& look, SendChat send,
                                 ShowMessage show_message, QWidget* over) {
  const bool zh = look.chinese;
  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look.spacing);
  content->set_padding(widgetry::Padding::all(look.spacing));

  // Plain text only: nothing typed is ever read as markup.
  auto* msg_input = new QPlainTextEdit();
  msg_input->setObjectName(QStringLiteral("msg_input"));
  QFont font = msg_input->font();
  // Adding 0.5 before the cast rounds to the nearest pixel: a font size of 22 gives 18.7, then
  // 19.2, then 19. The lower bound of 1 is there because Qt accepts only pixel sizes above zero.
  font.setPixelSize(std::max(1, static_cast<int>(look.font_size * 0.85 + 0.5)));
  msg_input->setFont(font);
  QPalette colours = msg_input->palette();
  colours.setColor(QPalette::Base, QColor::fromRgbF(0.8f, 0.9f, 1.0f));
  colours.setColor(QPalette::Text, QColor::fromRgbF(0.8f, 0.1f, 0.1f));
  msg_input->setPalette(colours);
  msg_input->setPlainText(texts::CHAT_PROMPT.q(zh));
  new SelectOnFirstFocus(msg_input);
  widgetry::set_size_hint(msg_input, 1.0, 0.2);
  content->add_widget(msg_input);

  auto* info_label = new widgetry::RoundedLabel(texts::CHAT_NOTICE.q(zh));
  info_label->setObjectName(QStringLiteral("info_label"));
  info_label->set_font_size(look.font_size);
  info_label->set_color(look.bn_text_color);
  info_label->set_shorten(false);
  info_label->set_padding(look.spacing, 0);
  info_label->set_wrap(true);
  widgetry::set_size_hint(info_label, 1.0, 0.4);
  content->add_widget(info_label);

  auto* button_bar = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  widgetry::set_size_hint(button_bar, 0.4, 0.4);
  button_bar->set_spacing(look.spacing);
  button_bar->set_padding(widgetry::Padding::all(look.spacing * 0.5));
  widgetry::set_pos_hint(button_bar, widgetry::CENTERED);
  auto* button_send = settings::themed_button(look, texts::SEND.q(zh), 1.0, 1.0);
  button_send->setObjectName(QStringLiteral("button_send"));
  auto* button_cancel = settings::themed_button(look, texts::CANCEL.q(zh), 1.0, 1.0);
  button_cancel->setObjectName(QStringLiteral("button_cancel"));
  for (auto* b : {button_send, button_cancel}) {
    widgetry::set_pos_hint(b, widgetry::CENTERED);
    b->set_fit_width(true);
    button_bar->add_widget(b);
  }
  content->add_widget(button_bar);

  // The height also limits the centre set below: at 0.8 the centre drops from 0.7 to 1.0 - 0.4 =
  // 0.6, so the panel's top edge ends exactly at the window's.
  const double height = popup_height(0.4, over, look.font_size, 17);
  auto* chat_popup = settings::themed_popup(look, texts::CHAT_TITLE.q(zh), content, 0.6, height);
  chat_popup->setObjectName(QStringLiteral("chat_popup"));
  // Above the hand, yet whole inside the window.
  chat_popup->set_panel_pos_hint(
      widgetry::PosHint().with_center_x(0.5).with_center_y(std::min(0.7, 1.0 - height / 2)));
  QPointer<widgetry::Popup> popup(chat_popup);
  QObject::connect(button_cancel, &widgetry::RoundedButton::released, chat_popup, [popup] {
    if (widgetry::Popup* p = popup.data()) p->dismiss();
  });
  on_release_once(button_send, [popup, msg_input, button_send, send = std::move(send),
                                show = std::move(show_message)] {
    const widgetry::Popup* p = popup.data();
    // msg_input and button_send are raw pointers, so the popup must be tested first. The disabled
    // button marks a message still waiting for its answer, which can take longer than the release
    // debounce.
    if (p == nullptr || !p->is_open() || !button_send->isEnabled()) return;
    const ChatMessage m = chat_message(msg_input->toPlainText());
    if (m.check == ChatCheck::empty) return;
    if (m.check == ChatCheck::too_long) {
      if (show) show(texts::TOO_LONG);
      return;
    }
    // Tested before the button is disabled, since without a callback no answer would come to close
    // the popup.
    if (!send) return;
    // One message at a time: the popup waits for the answer, then closes.
    button_send->setEnabled(false);
    // The timer or Cancel may have closed the popup before the answer comes; a failure is still
    // shown then. The button is not enabled again, because either result closes the popup.
    send(m.text.toStdString(), [popup, show](bool ok) {
      if (!ok && show) show(texts::SEND_FAILED);
      if (widgetry::Popup* open = popup.data()) open->dismiss();
    });
  });
  chat_popup->open(over ? over->window() : nullptr);
  // The time runs from opening; neither typing nor a pending send extends it.
  uiclock::schedule_once_for(
      chat_popup,
      [popup] {
        if (widgetry::Popup* p = popup.data()) p->dismiss();
      },
      CHAT_SECONDS);
  return chat_popup;
}

}  // namespace tarnwick::online
