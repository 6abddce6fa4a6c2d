#include "response/response_model.h"

#include <cmath>
#include <numbers>

namespace ovantic {
namespace {

using complex = std::complex<double>;

constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// An angle in [0, 2 pi). The phase of a stable polynomial of order four or less on the
// imaginary axis stays within one turn, so this keeps it continuous.
double one_turn(double radians) {
  return radians < 0.0 ? radians + two_pi : radians;
}

// D(p) and D'(p) by Horner's rule.
void polynomial_at(const high_pass& m, complex p, complex& value, complex& derivative) {
  value = m.d[static_cast<std::size_t>(m.order)];
  derivative = 0.0;
  for (int k = m.order - 1; k >= 0; --k) {
    derivative = derivative * p + value;
    value = value * p + m.d[static_cast<std::size_t>(k)];
  }
}

// With u = 1 / p: R(u) = u^n D(1/u) and Q(u) = sum of k d[k] u^(n-k), so that
// D'(p) / D(p) = u Q(u) / R(u). Both stay bounded for |u| <= 1.
void reversed_at(const high_pass& m, complex u, complex& value, complex& weighted) {
  value = 0.0;
  weighted = 0.0;
  for (int k = 0; k <= m.order; ++k) {
    const double dk = m.d[static_cast<std::size_t>(k)];
    value = value * u + dk;
    weighted = weighted * u + static_cast<double>(k) * dk;
  }
}

}  // namespace

high_pass closed_box_model(double fc, double qtc) {
  high_pass m;
  m.order = 2;
  m.f0 = fc;
  m.d = {1.0, 1.0 / qtc, 1.0, 0.0, 0.0};
  return m;
}

vented_coefficients vented_box_coefficients(double qts, double vas, double fs, double vb, double fb,
                                            double ql) {
  const double h = fb / fs;
  const double alpha = vas / vb;
  const double root_h = std::sqrt(h);
  return {
      (ql + h * qts) / (root_h * ql * qts),
      (h + (alpha + 1.0 + h * h) * ql * qts) / (h * ql * qts),
      (h * ql + qts) / (root_h * ql * qts),
      std::sqrt(fs * fb),
  };
}

high_pass vented_box_model(double qts, double vas, double fs, double vb, double fb, double ql) {
  const vented_coefficients c = vented_box_coefficients(qts, vas, fs, vb, fb, ql);
  high_pass m;
  m.order = 4;
  m.f0 = c.f0;
  m.d = {1.0, c.a3, c.a2, c.a1, 1.0};
  return m;
}

std::complex<double> transfer(const high_pass& m, double f) {
  const double x = f / m.f0;
  complex value, other;
  if (x <= 1.0) {
    const complex p(0.0, x);
    polynomial_at(m, p, value, other);
    return std::pow(p, m.order) / value;
  }
  reversed_at(m, complex(0.0, -1.0 / x), value, other);
  return 1.0 / value;
}

response_point evaluate(const high_pass& m, double f) {
  const double x = f / m.f0;
  const auto n = static_cast<double>(m.order);
  complex value, ratio;  // D (or R) at the point, and D'(p) / D(p)
  double level_db = 0.0, phase = 0.0;
  if (x <= 1.0) {
    // G = p^n / D(p): the power of x goes in as a logarithm, since it underflows long
    // before the level is out of range.
    const complex p(0.0, x);
    complex derivative;
    polynomial_at(m, p, value, derivative);
    ratio = derivative / value;
    level_db = 20.0 * n * std::log10(x) - 20.0 * std::log10(std::abs(value));
    phase = n * std::numbers::pi / 2.0 - one_turn(std::arg(value));
  } else {
    // G = 1 / R(u) with u = 1 / p = -j / x.
    const complex u(0.0, -1.0 / x);
    complex weighted;
    reversed_at(m, u, value, weighted);
    ratio = u * weighted / value;
    level_db = -20.0 * std::log10(std::abs(value));
    phase = one_turn(-std::arg(value));
  }
  // arg G = n pi / 2 - arg D(j omega T), so the group delay is d(arg D) / d(omega), which is
  // T Re(D'(p) / D(p)).
  const double delay_s = ratio.real() / (two_pi * m.f0);
  return {level_db, phase * degrees_per_radian, delay_s * 1000.0};
}

}  // namespace ovantic
