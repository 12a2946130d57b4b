// The arithmetic of the labelled progress bar: the bar's width and its "value/max" text, each
// number written as it is stored (35, 12.5, 12.0).
#pragma once

#include <QString>

#include <variant>

namespace widgetry {

// A whole number or a floating one, as the server or the caller gave it.
using Number = std::variant<long long, double>;

double as_double(const Number& n);
// Whole numbers without a decimal point; floating ones in their shortest round-trip form,
// always with a decimal point or exponent (12.0).
QString number_text(const Number& n);
// value / max of `width`; 0 for a value not above 0 and for a max of 0 (an empty bar, never a
// division by zero); no upper bound.
double progress_bar_width(const Number& value, const Number& max, double width);
QString progress_text(const Number& value, const Number& max);

}  // namespace widgetry
