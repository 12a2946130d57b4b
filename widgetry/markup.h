// The small label markup of the screens ([b], [i], [u], [s], [color=#rrggbb], [size=N],
// [ref=value], with &bl; &br; &amp; for literal brackets) turned into Qt rich text. Every piece
// of plain text and every attribute is HTML-escaped, so text from a user or the server can never
// become markup; a tag with a malformed value is dropped and its text kept.
#pragma once

#include <QString>
#include <QStringView>

namespace widgetry {

// An HTML fragment for QTextDocument: spaces and line breaks kept.
QString markup_to_html(QStringView markup);
// The text with markup removed, as the user reads it.
QString markup_to_plain(QStringView markup);
// Makes plain text safe to embed in markup: "[" "]" "&" become &bl; &br; &amp;.
QString escape_markup(QStringView plain);

}  // namespace widgetry
