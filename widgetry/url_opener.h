// The one way the widgets open a web address in the system browser. Only http and https
// addresses are handed on; anything else (file:, javascript:, a bare word) is refused and
// logged. Mail addresses have an entry of their own. Tests and platforms install their own
// opener.
#pragma once

#include <QUrl>

#include <functional>

namespace widgetry {

using UrlOpener = std::function<bool(const QUrl&)>;

// Replaces the opener (an empty function restores the desktop one) and returns the previous.
UrlOpener set_url_opener(UrlOpener opener);
// True when the address was accepted and the opener reported success.
bool open_url(const QString& address);
// Whether an address may be opened: http or https with a host.
bool is_openable_url(const QUrl& url);
// A "mailto:" address for the system's mail program, through the same opener; anything else is
// refused and logged. The address must already be percent-encoded (it is taken as it stands).
bool open_mail_url(const QString& address);

}  // namespace widgetry
