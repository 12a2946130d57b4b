// Density-independent lengths (dp for sizes, sp for fonts) and the size scale of the device
// class. The shell sets density, font scale and size scale once at start-up; widgets read them.
#pragma once

namespace widgetry {

// Pixels for `value` density-independent pixels.
double dp(double value);
// Pixels for `value` scale-independent pixels (dp times the user's font scale).
double sp(double value);

void set_density(double pixels_per_dp);
double density();
void set_font_scale(double scale);
double font_scale();
// The scale of every base size of the screens (the shell's SIZE_SCALE; 0.9 on tablets).
void set_size_scale(double scale);
double size_scale();

}  // namespace widgetry
