/*
 * Turns bracket markup into an HTML fragment or into plain text. walk() cuts the input into tags
 * and text runs, parse_tag() splits a tag, and open_tag() and close_tag() emit HTML while they
 * keep a stack of the open tags. convert() joins these steps for both outputs; its callers differ
 * in how they treat text runs and in whether they keep the tag HTML. A tag that is refused goes
 * out as text, brackets included.
 */
#include <widgetry/markup.h>

#include <QRegularExpression>

#include <vector>

namespace widgetry {

namespace {

// A tag still open; the stack of these, innermost last, decides what a closing tag must emit.
struct Open {
  QString tag;    // b, i, u, s, color, size, ref
  QString close;  // the HTML that closes it
};

QString unescape_entities(QStringView text) {
  QString out = text.toString();
  out.replace(QStringLiteral("&bl;"), QStringLiteral("["));
  out.replace(QStringLiteral("&br;"), QStringLiteral("]"));
  // The ampersand must come last: "&amp;bl;" then ends as the text "&bl;", where the other order
  // would make a bracket of it.
  out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return out;
}

QString html_text(QStringView text) {
  QString out = unescape_entities(text).toHtmlEscaped();
  // Runs after the escaping, which would otherwise turn the break itself into visible text.
  out.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return out;
}

// The value ends up inside a style attribute, so only 3, 4, 6 or 8 hex digits after a #, or up to
// 20 letters, pass; whether the letters name a colour is not checked.
bool valid_color(const QString& v) {
  static const QRegularExpression re(QStringLiteral(
      "^(#([0-9a-fA-F]{3}|[0-9a-fA-F]{4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})|[a-zA-Z]{1,20})$"));
  return re.match(v).hasMatch();
}

// CSS colour from the markup's #rrggbbaa (Qt's rich text reads #aarrggbb otherwise).
QString css_color(const QString& v) {
  // Only the forms with alpha need rewriting. In #f008 the last digit doubles to 88, which is 136,
  // and 136 / 255 gives 0.533.
  if (!v.startsWith(QLatin1Char('#')) || (v.size() != 5 && v.size() != 9)) return v;
  const int n = v.size() == 9 ? 2 : 1;
  auto part = [&](int i) {
    QString p = v.mid(1 + i * n, n);
    if (n == 1) p += p;
    return p.toInt(nullptr, 16);
  };
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(part(0))
      .arg(part(1))
      .arg(part(2))
      .arg(QString::number(part(3) / 255.0, 'g', 3));
}

// One tag of the form [name] [/name] or [name=value]; returns the HTML to emit, or nothing when
// the tag is not one of ours (then it stays as text).
bool open_tag(const QString& name, const QString& value, bool has_value, std::vector<Open>& stack,
              QString& html) {
  if (!has_value && (name == u"b" || name == u"i" || name == u"u" || name == u"s" ||
                     name == u"sub" || name == u"sup")) {
    html += QLatin1Char('<') + name + QLatin1Char('>');
    stack.push_back({name, QStringLiteral("</") + name + QLatin1Char('>')});
    return true;
  }
  if (!has_value) return false;
  if (name == u"color") {
    if (!valid_color(value)) return false;
    html += QStringLiteral("<span style=\"color:%1\">").arg(css_color(value).toHtmlEscaped());
  } else if (name == u"size") {
    bool ok = false;
    // The units are stripped without scaling, so 16sp, 16dp and 16 all give 16px.
    const double px = QString(value)
                          .remove(QStringLiteral("sp"))
                          .remove(QStringLiteral("dp"))
                          .remove(QStringLiteral("px"))
                          .toDouble(&ok);
    if (!ok || px <= 0 || px > 1000) return false;
    html += QStringLiteral("<span style=\"font-size:%1px\">").arg(px);
  } else if (name == u"ref") {
    html += QStringLiteral("<a href=\"%1\">").arg(unescape_entities(value).toHtmlEscaped());
    stack.push_back({name, QStringLiteral("</a>")});
    return true;
  } else if (name == u"font") {
    // Single quotes are removed because toHtmlEscaped() leaves them, and one would end the quoted
    // family name.
    html += QStringLiteral("<span style=\"font-family:'%1'\">")
                .arg(unescape_entities(value).remove(QLatin1Char('\'')).toHtmlEscaped());
  } else {
    return false;
  }
  stack.push_back({name, QStringLiteral("</span>")});
  return true;
}

bool close_tag(const QString& name, std::vector<Open>& stack, QString& html) {
  // Searches from the innermost tag outwards. For [b][i]x[/b] this emits the ends of i and then b;
  // a later [/i] finds nothing open and is dropped.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (it->tag != name) continue;
    // Closes the tags opened inside it too, so the HTML stays well nested.
    const auto keep = std::next(it).base();
    for (auto k = stack.end(); k != keep;) {
      --k;
      html += k->close;
    }
    stack.erase(keep, stack.end());
    return true;
  }
  // A stray closing of one of our tags is dropped; anything else stays text.
  static const char* const KNOWN[] = {"b",   "i",     "u",    "s",   "sub",
                                      "sup", "color", "size", "ref", "font"};
  for (const char* k : KNOWN) {
    if (name == QLatin1String(k)) return true;
  }
  return false;
}

// on_tag returns false to have the whole bracketed piece handed to on_text. A "[" with no "]"
// after it makes the rest plain text.
template <class TagFn, class TextFn>
void walk(QStringView markup, TagFn on_tag, TextFn on_text) {
  qsizetype i = 0;
  while (i < markup.size()) {
    const qsizetype open = markup.indexOf(QLatin1Char('['), i);
    if (open < 0) {
      on_text(markup.mid(i));
      return;
    }
    const qsizetype close = markup.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) {
      on_text(markup.mid(i));
      return;
    }
    if (open > i) on_text(markup.mid(i, open - i));
    const QStringView tag = markup.mid(open + 1, close - open - 1);
    if (!on_tag(tag)) on_text(markup.mid(open, close - open + 1));
    i = close + 1;
  }
}

bool parse_tag(QStringView tag, bool& closing, QString& name, QString& value, bool& has_value) {
  closing = tag.startsWith(QLatin1Char('/'));
  const QStringView body = closing ? tag.mid(1) : tag;
  const qsizetype eq = body.indexOf(QLatin1Char('='));
  has_value = eq >= 0;
  // Names ignore case and outer spaces, while the value stays as written, including any further =.
  name = (has_value ? body.left(eq) : body).toString().trimmed().toLower();
  value = has_value ? body.mid(eq + 1).toString() : QString();
  if (closing && has_value) return false;
  return !name.isEmpty();
}

// Walks the markup, writing the HTML of its tags into `tags_html` and handing each text run to
// `on_text`; closes what is left open at the end.
template <class TextFn>
void convert(QStringView markup, QString& tags_html, TextFn on_text) {
  std::vector<Open> stack;
  walk(
      markup,
      [&](QStringView tag) {
        bool closing = false, has_value = false;
        QString name, value;
        if (!parse_tag(tag, closing, name, value, has_value)) return false;
        return closing ? close_tag(name, stack, tags_html)
                       : open_tag(name, value, has_value, stack, tags_html);
      },
      on_text);
  for (auto k = stack.rbegin(); k != stack.rend(); ++k) tags_html += k->close;
}

}  // namespace

QString markup_to_html(QStringView markup) {
  QString html;
  // Text goes into the same string as the tags, so both keep their order.
  convert(markup, html, [&](QStringView text) { html += html_text(text); });
  return QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>");
}

QString markup_to_plain(QStringView markup) {
  QString out, tags;
  convert(markup, tags, [&](QStringView text) { out += unescape_entities(text); });
  return out;
}

QString escape_markup(QStringView plain) {
  QString out;
  out.reserve(plain.size());
  // One pass over the characters, so the & of an inserted entity is not escaped again.
  for (QChar c : plain) {
    if (c == QLatin1Char('&')) {
      out += QStringLiteral("&amp;");
    } else if (c == QLatin1Char('[')) {
      out += QStringLiteral("&bl;");
    } else if (c == QLatin1Char(']')) {
      out += QStringLiteral("&br;");
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace widgetry
