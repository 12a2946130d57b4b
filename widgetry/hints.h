// The relative placement hints of a child: size_hint (a fraction of the parent per axis, or none
// for the child's own size) and pos_hint (edges or centre as fractions of the parent, y upwards).
// They are kept on any QWidget, so the containers place foreign widgets too.
#pragma once

#include <QMetaType>
#include <QWidget>

#include <optional>

namespace widgetry {

struct SizeHint {
  std::optional<double> x = 1.0;
  std::optional<double> y = 1.0;
  bool operator==(const SizeHint&) const = default;
};

struct PosHint {
  std::optional<double> x;
  std::optional<double> center_x;
  std::optional<double> right;
  std::optional<double> y;
  std::optional<double> center_y;
  std::optional<double> top;
  bool operator==(const PosHint&) const = default;

  // Chainable setters: PosHint().with_x(0).with_top(1).
  constexpr PosHint with_x(double v) const { return set(&PosHint::x, v); }
  constexpr PosHint with_center_x(double v) const { return set(&PosHint::center_x, v); }
  constexpr PosHint with_right(double v) const { return set(&PosHint::right, v); }
  constexpr PosHint with_y(double v) const { return set(&PosHint::y, v); }
  constexpr PosHint with_center_y(double v) const { return set(&PosHint::center_y, v); }
  constexpr PosHint with_top(double v) const { return set(&PosHint::top, v); }

 private:
  constexpr PosHint set(std::optional<double> PosHint::*member, double v) const {
    PosHint out = *this;
    out.*member = v;
    return out;
  }
};

struct Hints {
  SizeHint size;  // (1, 1) unless set
  PosHint pos;
  bool operator==(const Hints&) const = default;
};

inline constexpr PosHint CENTERED = PosHint().with_center_x(0.5).with_center_y(0.5);

Hints hints_of(const QWidget* w);
void set_hints(QWidget* w, const Hints& hints);
void set_size_hint(QWidget* w, std::optional<double> x, std::optional<double> y);
void set_pos_hint(QWidget* w, const PosHint& pos);

}  // namespace widgetry

Q_DECLARE_METATYPE(widgetry::Hints)
