/*
 * Shows a table invitation in the shared question frame and routes the two buttons to the caller's
 * join and decline callbacks. Each handler checks that the popup is still open, closes it, then
 * runs its callback, so one invitation gets at most one answer.
 */
#include <tarnwick/online/popups/popup_texts.h>
#include <tarnwick/online/popups/question_popup.h>
#include <tarnwick/online/popups/table_invite_popup.h>

#include <QPointer>

namespace tarnwick::online {

// For "Ann" in English the first line reads "Ann is inviting you to play together!" and the second
// "Do you want to join?".
QString invitation_message(const QString& host_name, bool chinese) {
  return host_name + texts::INVITE_FIRST.q(chinese) + QStringLiteral("\n") +
         texts::INVITE_SECOND.q(chinese);
}

widgetry::Popup* on_table_invite_popup(const settings::PopupLook& look, const QString& host_name,
                                       InviteAnswers answers, QWidget* over) {
  const bool zh = look.chinese;
  const QuestionPopup q = open_question_popup(
      look, texts::INVITE_TITLE.q(zh), invitation_message(host_name, zh), texts::JOIN_TABLE.q(zh),
      texts::NEXT_TIME.q(zh), 0.6, INVITE_SECONDS, over);
  q.popup->setObjectName(QStringLiteral("table_invite_popup"));
  QPointer<widgetry::Popup> popup(q.popup);
  // Each answer closes the popup first; only an answer given while it is open counts.
  on_release_once(q.yes, [popup, join = std::move(answers.join)] {
    widgetry::Popup* p = popup.data();
    if (p == nullptr || !p->is_open()) return;
    p->dismiss();
    // An unset callback is allowed: the popup then just closes.
    if (join) join();
  });
  on_release_once(q.no, [popup, decline = std::move(answers.decline)] {
    widgetry::Popup* p = popup.data();
    if (p == nullptr || !p->is_open()) return;
    p->dismiss();
    if (decline) decline();
  });
  return q.popup;
}

}  // namespace tarnwick::online
