#include <widgetry/rgba.h>

#include <tarnlog/text_form.h>

#include <algorithm>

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
