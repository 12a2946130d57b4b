/*
 * Appends quoted texts and floating-point numbers to a caller's string, adding to what it already
 * holds; the templates in the header call both functions for such values.
 */
#include <tarnlog/text_form.h>

#include <fmt/format.h>

#include <cmath>

namespace tarnlog {

void append_quoted(std::string& out, std::string_view text) {
  // Same choice of quote as the familiar repr(): single quotes unless the text holds one.
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  // A text with both kinds of quote gets single ones, and its own single quotes are escaped: a'b"c
  // becomes 'a\'b"c'.
  const char quote = (has_single && !has_double) ? '"' : '\'';
  out.push_back(quote);
  for (char c : text) {
    switch (c) {
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (c == quote) out.push_back('\\');
        out.push_back(c);
    }
  }
  out.push_back(quote);
}

void append_float(std::string& out, double value) {
  // Handled before formatting, since "nan" and "inf" hold neither a point nor an "e" and would get
  // ".0" appended.
  if (std::isnan(value)) {
    out.append("nan");
  } else if (std::isinf(value)) {
    out.append(value > 0 ? "inf" : "-inf");
  } else {
    std::string s = fmt::format("{}", value);
    // 2.0 is formatted as "2" and becomes "2.0"; 1e+20 has its "e" and stays.
    if (s.find_first_of(".e") == std::string::npos) s.append(".0");
    out.append(s);
  }
}

}  // namespace tarnlog
