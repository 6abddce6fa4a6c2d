#include "acoustics/transfer.h"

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

vented_coefficients vented_box_coefficients(const small_signal& driver, const vented_box& box) {
  const double qts = driver.qts, fs = driver.fs, fb = box.fb, ql = box.ql;
  const double h = fb / fs;
  const double alpha = driver.vas / box.vb;
  const double root_h = std::sqrt(h);
  return {
      (ql + h * qts) / (root_h * ql * qts),
      (h + (alpha + 1.0 + h * h) * ql * qts) / (h * ql * qts),
      (h * ql + qts) / (root_h * ql * qts),
      std::sqrt(fs * fb),
  };
}

high_pass vented_box_model(const small_signal& driver, const vented_box& box) {
  const vented_coefficients c = vented_box_coefficients(driver, box);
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

namespace {

// The polynomial on the imaginary axis, by its real and imaginary parts: D(jx) for x <= 1,
// or R(u) at u = -j / x above, and the real part of D'(p) / D(p) times |D|^2.
struct axis_value {
  double re, im;
  double delay_numerator;
  double power;  // x^(2n) below f0, where G = p^n / D; 1 above, where G = 1 / R
};

axis_value on_axis(const high_pass& m, double x) {
  const auto& d = m.d;
  if (x <= 1.0) {
    // D(jx) = d0 - d2 x^2 + d4 x^4 + j (d1 x - d3 x^3), and D'(jx) likewise.
    const double x2 = x * x;
    const double re = d[0] - d[2] * x2 + d[4] * x2 * x2;
    const double im = x * (d[1] - d[3] * x2);
    const double dre = d[1] - 3.0 * d[3] * x2;
    const double dim = x * (2.0 * d[2] - 4.0 * d[4] * x2);
    double power = 1.0;
    for (int k = 0; k < m.order; ++k) power *= x2;
    return {re, im, dre * re + dim * im, power};
  }
  // With e[i] = d[n - i] and y = 1 / x: R(u) = e0 - e2 y^2 + e4 y^4 + j (-e1 y + e3 y^3), and
  // Q(u) the same with weights (n - i) e[i]; D'/D = u Q / R.
  std::array<double, 5> e{}, w{};
  for (int i = 0; i <= m.order; ++i) {
    e[static_cast<std::size_t>(i)] = d[static_cast<std::size_t>(m.order - i)];
    w[static_cast<std::size_t>(i)] = (m.order - i) * e[static_cast<std::size_t>(i)];
  }
  const double y = 1.0 / x, y2 = y * y;
  const double re = e[0] - e[2] * y2 + e[4] * y2 * y2;
  const double im = y * (e[3] * y2 - e[1]);
  const double qre = w[0] - w[2] * y2 + w[4] * y2 * y2;
  const double qim = y * (w[3] * y2 - w[1]);
  // u Q = y qim - j y qr; its product with conj(R), real part.
  return {re, im, y * qim * re - y * qre * im, 1.0};
}

// 20 log10 |G| from the axis value. Below f0 the power of x joins the logarithm as a factor
// while it is safely inside the double range, and as a logarithm of its own beyond.
double level_of(const high_pass& m, double x, const axis_value& v) {
  const double norm = v.re * v.re + v.im * v.im;
  if (x > 1.0) return -10.0 * std::log10(norm);
  if (v.power > 1e-290) return 10.0 * std::log10(v.power / norm);
  return 20.0 * m.order * std::log10(x) - 10.0 * std::log10(norm);
}

}  // namespace

bool finite_at(const high_pass& m, double f) {
  const double x = f / m.f0;
  const axis_value v = on_axis(m, x);
  const double norm = v.re * v.re + v.im * v.im;
  // The arc tangent of finite parts is finite, and so are the logarithms of a finite norm
  // above zero and of a finite power or x.
  return std::isfinite(x) && x > 0.0 && std::isfinite(norm) && norm > 0.0 &&
         std::isfinite(v.power) &&
         std::isfinite(v.delay_numerator / norm / (two_pi * m.f0) * 1000.0);
}

double level_db(const high_pass& m, double f) {
  const double x = f / m.f0;
  return level_of(m, x, on_axis(m, x));
}

response_point evaluate(const high_pass& m, double f) {
  const double x = f / m.f0;
  const axis_value v = on_axis(m, x);
  const auto n = static_cast<double>(m.order);
  // arg G = n pi / 2 - arg D(jx) below f0, and -arg R(u) above.
  const double phase = x <= 1.0 ? n * std::numbers::pi / 2.0 - one_turn(std::atan2(v.im, v.re))
                                : one_turn(-std::atan2(v.im, v.re));
  // The group delay is d(arg D) / d(omega), which is T Re(D'(p) / D(p)).
  const double norm = v.re * v.re + v.im * v.im;
  const double delay_s = v.delay_numerator / norm / (two_pi * m.f0);
  return {level_of(m, x, v), phase * degrees_per_radian, delay_s * 1000.0};
}

}  // namespace ovantic
