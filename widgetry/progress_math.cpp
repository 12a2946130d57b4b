/*
 * Numbers keep their stored kind for the text and become doubles for the width, so 35 of 50 reads
 * "35/50" and fills 0.7 of the width.
 */
#include <widgetry/progress_math.h>

#include <tarnlog/text_form.h>

#include <cmath>
#include <string>

namespace widgetry {

double as_double(const Number& n) {
  return std::visit([](auto v) { return static_cast<double>(v); }, n);
}

QString number_text(const Number& n) {
  if (const auto* whole = std::get_if<long long>(&n)) return QString::number(*whole);
  std::string out;
  tarnlog::append_float(out, std::get<double>(n));
  return QString::fromStdString(out);
}

double progress_bar_width(const Number& value, const Number& max, double width) {
  const double m = as_double(max);
  if (m == 0 || !std::isfinite(m)) return 0.0;
  const double w = as_double(value) / m * width;
  // An overflowing or NaN result also gives an empty bar; 60 of 50 over 200 gives 240.
  return std::isfinite(w) && w > 0 ? w : 0.0;
}

QString progress_text(const Number& value, const Number& max) {
  return number_text(value) + QLatin1Char('/') + number_text(max);
}

}  // namespace widgetry
