#include <services/http/redirect_follow.h>

#include <QMetaObject>
#include <QNetworkReply>
#include <QObject>

namespace services::http {

void follow_redirect(QNetworkReply& reply) {
  // Qt's own follower, connected as Qt connects it, once; a reply without it keeps its own.
  if (reply.metaObject()->indexOfSlot("followRedirect()") >= 0 &&
      QObject::disconnect(&reply, SIGNAL(redirectAllowed()), &reply, SLOT(followRedirect()))) {
    QObject::connect(&reply, SIGNAL(redirectAllowed()), &reply, SLOT(followRedirect()),
                     Qt::QueuedConnection);
  }
  emit reply.redirectAllowed();
}

}  // namespace services::http
