/*
 * Colour arithmetic on plain doubles, where components may leave 0..1 and are clamped only for
 * QColor and for luminance.
 */
#include <widgetry/rgba.h>

#include <tarnlog/text_form.h>

#include <algorithm>
#include <cmath>

namespace widgetry {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

QColor to_qcolor(const Rgba& c) {
  return QColor::fromRgbF(static_cast<float>(clamp01(c.r)), static_cast<float>(clamp01(c.g)),
                          static_cast<float>(clamp01(c.b)), static_cast<float>(clamp01(c.a)));
}

Rgba scaled_rgb(const Rgba& c, double factor) {
  return Rgba{c.r * factor, c.g * factor, c.b * factor, 1.0};
}

// The grey is weighted by how bright each channel looks: (0.3, 0.6, 0.9) becomes about 0.54. The
// fill's own alpha is dropped.
Rgba disabled_fill(const Rgba& fill) {
  const double grey = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
  return Rgba{grey, grey, grey, 0.35};
}

Rgba disabled_text(const Rgba& text) { return Rgba{text.r, text.g, text.b, 0.4 * text.a}; }

// White at alpha 0.3 over black gives 0.3 in each channel; the result is opaque because `below`
// is.
Rgba composite_over(const Rgba& top, const Rgba& below) {
  const auto mix = [&top](double t, double b) { return t * top.a + b * (1.0 - top.a); };
  return Rgba{mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.0};
}

namespace {

double relative_luminance(const Rgba& c) {
  const auto linear = [](double v) {
    v = std::clamp(v, 0.0, 1.0);
    // Undoes the sRGB curve, which is a straight line near black, so that the channels can be
    // summed as light.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

double contrast_ratio(const Rgba& x, const Rgba& y) {
  const double a = relative_luminance(x);
  const double b = relative_luminance(y);
  // The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21. Argument order
  // does not matter.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void append_repr(std::string& out, const Rgba& c) {
  out += '(';
  tarnlog::append_float(out, c.r);
  out += ", ";
  tarnlog::append_float(out, c.g);
  out += ", ";
  tarnlog::append_float(out, c.b);
  out += ", ";
  tarnlog::append_float(out, c.a);
  out += ')';
}

}  // namespace widgetry
