/*
 * Asks the host about one join request and passes the decision on. The shared question popup
 * supplies the frame and the timeout, and both buttons run the same `decide` steps with their own
 * decision word and failure text.
 */
#include <tarnwick/online/popups/join_request_popup.h>
#include <tarnwick/online/popups/question_popup.h>

#include <QPointer>

namespace tarnwick::online {

QString join_request_message(const QString& requester_nickname, bool chinese) {
  return requester_nickname + texts::REQUEST_MESSAGE.q(chinese);
}

widgetry::Popup* on_join_request_popup(const settings::PopupLook& look,
                                       const QString& requester_nickname, RespondJoin respond,
                                       ShowMessage show_message, QWidget* over) {
  const bool zh = look.chinese;
  const QuestionPopup q = open_question_popup(
      look, texts::REQUEST_TITLE.q(zh), join_request_message(requester_nickname, zh),
      texts::ACCEPT.q(zh), texts::REJECT.q(zh), 0.5, JOIN_REQUEST_SECONDS, over);
  q.popup->setObjectName(QStringLiteral("join_request_popup"));
  QPointer<widgetry::Popup> popup(q.popup);
  // Closing before responding makes the first answer final: a Reject released after Accept finds
  // the popup closed and returns.
  auto decide = [popup, respond = std::move(respond), show = std::move(show_message)](
                    const char* decision, const TwoLanguageText& failed) {
    widgetry::Popup* p = popup.data();
    if (p == nullptr || !p->is_open()) return;
    p->dismiss();
    if (!respond) return;
    // The answer arrives after the popup has closed, so this callback captures only copies of what
    // it needs to report a failure.
    respond(decision, [show, failed](bool ok) {
      if (!ok && show) show(failed);
    });
  };
  on_release_once(q.yes, [decide] { decide("approve", texts::APPROVE_FAILED); });
  on_release_once(q.no, [decide] { decide("reject", texts::REJECT_FAILED); });
  return q.popup;
}

}  // namespace tarnwick::online
