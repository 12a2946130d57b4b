#include <services/backendlink/lanczos_resize.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace backendlink {

namespace {

constexpr double SUPPORT = 3.0;

// The weights of one output position: the first source index and its normalised weights.
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

// Like Pillow and other resamplers, the kernel is stretched by the scale factor when shrinking,
// so every source pixel contributes.
std::vector<Taps> taps_for(int in_size, int out_size) {
  const double scale = static_cast<double>(in_size) / out_size;
  const double filter_scale = std::max(scale, 1.0);
  const double support = SUPPORT * filter_scale;
  std::vector<Taps> all(static_cast<std::size_t>(out_size));
  for (int o = 0; o < out_size; ++o) {
    const double center = (o + 0.5) * scale;
    const int lo = std::max(0, static_cast<int>(std::floor(center - support)));
    const int hi = std::min(in_size, static_cast<int>(std::ceil(center + support)));
    Taps& t = all[static_cast<std::size_t>(o)];
    t.first = lo;
    double sum = 0;
    for (int i = lo; i < hi; ++i) {
      const double w = lanczos3((i + 0.5 - center) / filter_scale);
      t.weights.push_back(w);
      sum += w;
    }
    if (sum != 0) {
      for (double& w : t.weights) w /= sum;
    }
  }
  return all;
}

std::uint8_t to_byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

double lanczos3(double x) {
  x = std::abs(x);
  if (x < 1e-12) return 1.0;
  if (x >= SUPPORT) return 0.0;
  const double px = std::numbers::pi * x;
  return SUPPORT * std::sin(px) * std::sin(px / SUPPORT) / (px * px);
}

QSize fit_within(QSize size, QSize box) {
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  const double scale = std::min(static_cast<double>(box.width()) / size.width(),
                                static_cast<double>(box.height()) / size.height());
  const int w = std::clamp(static_cast<int>(std::lround(size.width() * scale)), 1, box.width());
  const int h = std::clamp(static_cast<int>(std::lround(size.height() * scale)), 1, box.height());
  return {w, h};
}

QImage lanczos_resize(const QImage& source, QSize target) {
  const QImage src = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const int in_w = src.width();
  const int in_h = src.height();
  const int out_w = std::max(1, target.width());
  const int out_h = std::max(1, target.height());
  if (src.isNull() || in_w == 0 || in_h == 0) return {};

  // Rows first, into a float buffer of out_w x in_h, then columns.
  const auto col_taps = taps_for(in_w, out_w);
  std::vector<double> mid(static_cast<std::size_t>(out_w) * in_h * 4);
  for (int y = 0; y < in_h; ++y) {
    const uchar* row = src.constScanLine(y);
    for (int x = 0; x < out_w; ++x) {
      const Taps& t = col_taps[static_cast<std::size_t>(x)];
      double acc[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const uchar* px = row + (t.first + static_cast<int>(k)) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += px[c] * t.weights[k];
      }
      double* out = &mid[(static_cast<std::size_t>(y) * out_w + x) * 4];
      std::copy(acc, acc + 4, out);
    }
  }

  const auto row_taps = taps_for(in_h, out_h);
  QImage result(out_w, out_h, QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < out_h; ++y) {
    const Taps& t = row_taps[static_cast<std::size_t>(y)];
    uchar* out = result.scanLine(y);
    for (int x = 0; x < out_w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const double* px =
            &mid[((static_cast<std::size_t>(t.first) + k) * out_w + static_cast<std::size_t>(x)) *
                 4];
        for (int c = 0; c < 4; ++c) acc[c] += px[c] * t.weights[k];
      }
      // Premultiplied: no colour channel may exceed alpha.
      const std::uint8_t a = to_byte(acc[3]);
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = std::min(to_byte(acc[c]), a);
      out[x * 4 + 3] = a;
    }
  }
  return result.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace backendlink
