// Keeps Qt's HTTP thread from reading an answer far ahead of the thread that takes it. Qt's network
// thread learns a reply's read buffer size only through a signal it connects when it hands the
// request over, which happens after sendCustomRequest() has returned (the start is queued for every
// request with a body device, as all of ours are) and again for each redirect followed: a size set
// on the reply before then never reaches it, and the network thread then takes a chunked or
// unsized answer from the socket as fast as the server sends it, however far behind its reader is.
#pragma once

#include <QtGlobal>

class QNetworkReply;

namespace services::http {

// Sets `bytes` as the reply's read buffer size now and again each time Qt starts its request on the
// network thread, so that thread holds at most about `bytes` of the answer that was not read yet.
void limit_read_ahead(QNetworkReply& reply, qint64 bytes);

}  // namespace services::http
