// Colours as the screens state them: RGBA tuples of four numbers from 0 to 1.
#pragma once

#include <QColor>

#include <string>

namespace widgetry {

struct Rgba {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;
  bool operator==(const Rgba&) const = default;
};

// Components outside 0..1 are clamped.
QColor to_qcolor(const Rgba& c);
// The red, green and blue multiplied by `factor`, alpha 1 (the pressed and disabled fills).
Rgba scaled_rgb(const Rgba& c, double factor);

// A disabled control's look, plain to see in any theme: its fill turned grey and see-through,
// its text faded.
Rgba disabled_fill(const Rgba& fill);
Rgba disabled_text(const Rgba& text);

// `top` drawn over the opaque `below`.
Rgba composite_over(const Rgba& top, const Rgba& below);
// The contrast ratio of two opaque colours, from 1 (the same lightness) to 21 (black on white).
double contrast_ratio(const Rgba& x, const Rgba& y);

// Log form: (r, g, b, a).
void append_repr(std::string& out, const Rgba& c);

}  // namespace widgetry
