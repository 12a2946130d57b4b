/*
 * Holds three process-wide scale factors in atomics, each 1.0 until its setter gets a value above
 * zero; dp() and sp() load what they need on each call, and the size scale enters neither.
 */
#include <widgetry/metrics.h>

#include <atomic>

namespace widgetry {

namespace {
std::atomic<double> g_density{1.0};
std::atomic<double> g_font_scale{1.0};
std::atomic<double> g_size_scale{1.0};
}  // namespace

double dp(double value) { return value * g_density.load(); }
// At density 2 and font scale 1.5, sp(10) is 30.
double sp(double value) { return value * g_density.load() * g_font_scale.load(); }

void set_density(double pixels_per_dp) {
  if (pixels_per_dp > 0) g_density.store(pixels_per_dp);
}
double density() { return g_density.load(); }
void set_font_scale(double scale) {
  if (scale > 0) g_font_scale.store(scale);
}
double font_scale() { return g_font_scale.load(); }
void set_size_scale(double scale) {
  if (scale > 0) g_size_scale.store(scale);
}
double size_scale() { return g_size_scale.load(); }

}  // namespace widgetry
