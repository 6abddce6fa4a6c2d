/*
 * Builds filters as ratios of two quadratics in p = j f / f0, each section carrying its own f0, so
 * the coefficients are pure numbers. The builders only fill in coefficients, numerator first and
 * from the constant term up. The same section then serves for the complex response, the delay or a
 * digital biquad.
 */
#include "acoustics/filters.h"

#include <cmath>
#include <numbers>

namespace ovantic {
namespace {

constexpr double pi = std::numbers::pi;

// d(phase)/dx of b2 p^2 + b1 p + b0 at p = j x: b1 (b0 + b2 x^2) / |.|^2.
double phase_slope(double c0, double c1, double c2, double x) {
  const double re = c0 - c2 * x * x, im = c1 * x;
  return c1 * (c0 + c2 * x * x) / (re * re + im * im);
}

filter_section high_pass_section(double fc, double q) {
  return {fc, 0.0, 0.0, 1.0, 1.0, 1.0 / q, 1.0};
}
filter_section low_pass_section(double fc, double q) {
  return {fc, 1.0, 0.0, 0.0, 1.0, 1.0 / q, 1.0};
}
filter_section first_order(pass_kind pass, double fc) {
  return pass == pass_kind::high ? filter_section{fc, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0}
                                 : filter_section{fc, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0};
}

}  // namespace

std::complex<double> section_at(const filter_section& s, double f) {
  const std::complex<double> p(0.0, f / s.f0);
  return (s.b2 * p * p + s.b1 * p + s.b0) / (s.a2 * p * p + s.a1 * p + s.a0);
}

double section_delay(const filter_section& s, double f) {
  const double x = f / s.f0;
  // Delay is minus the phase slope, hence denominator minus numerator; 2 pi f0 turns a slope per x
  // into seconds.
  return (phase_slope(s.a0, s.a1, s.a2, x) - phase_slope(s.b0, s.b1, s.b2, x)) / (2.0 * pi * s.f0);
}

biquad bilinear(const filter_section& s, double sample_rate) {
  // p = (1 / K) (1 - 1/z) / (1 + 1/z), K = tan(pi f0 / fs), so that the digital section
  // has the analog one's value at f0; both sides times K^2 (1 + 1/z)^2.
  const double k = std::tan(pi * s.f0 / sample_rate), k2 = k * k;
  const double n0 = s.b2 + s.b1 * k + s.b0 * k2, n1 = 2.0 * (s.b0 * k2 - s.b2),
               n2 = s.b2 - s.b1 * k + s.b0 * k2;
  const double d0 = s.a2 + s.a1 * k + s.a0 * k2, d1 = 2.0 * (s.a0 * k2 - s.a2),
               d2 = s.a2 - s.a1 * k + s.a0 * k2;
  // Dividing by d0 makes the leading denominator coefficient 1, so it is not returned.
  return {n0 / d0, n1 / d0, n2 / d0, d1 / d0, d2 / d0};
}

// Order 4 gives 1.307 for j = 1 and 0.541 for j = 2.
double butterworth_q(int order, int j) {
  return 1.0 / (2.0 * std::sin((2.0 * j - 1.0) * pi / (2.0 * order)));
}

std::vector<filter_section> pass_sections(pass_kind pass, double fc, int order,
                                          alignment_of_pass kind) {
  const int n = kind == alignment_of_pass::linkwitz_riley ? order / 2 : order;
  std::vector<filter_section> butterworth;
  for (int j = 1; j <= n / 2; ++j) {
    const double q = butterworth_q(n, j);
    butterworth.push_back(pass == pass_kind::high ? high_pass_section(fc, q)
                                                  : low_pass_section(fc, q));
  }
  if (n % 2 == 1) butterworth.push_back(first_order(pass, fc));
  if (kind == alignment_of_pass::butterworth) return butterworth;
  // Running the Butterworth set twice squares its response, so 3 dB down at fc becomes 6 dB.
  std::vector<filter_section> squared = butterworth;
  squared.insert(squared.end(), butterworth.begin(), butterworth.end());
  return squared;
}

filter_section second_order_pass(pass_kind pass, double fc, double q) {
  return pass == pass_kind::high ? high_pass_section(fc, q) : low_pass_section(fc, q);
}

// The numerator cancels a box's f0 and q0, and the denominator puts fp and qp in their place. From
// 50 to 25 Hz, A = 2 and the gain at DC is 4, about 12 dB.
filter_section closed_box_transform(double f0, double q0, double fp, double qp) {
  // In p = j f / fp: p^2 + (A / q0) p + A^2 over p^2 + p / qp + 1, A = f0 / fp.
  const double a = f0 / fp;
  return {fp, a * a, a / q0, 1.0, 1.0, 1.0 / qp, 1.0};
}

// The gain is A^2 (db) at DC, A (half of db) at f0 and 1 far above.
filter_section low_shelf(double f0, double db, double q) {
  const double a = std::pow(10.0, db / 40.0), root = std::sqrt(a);
  return {f0, a * a, a * root / q, a, 1.0, root / q, a};
}

double shelf_q(double db, double slope) {
  const double a = std::pow(10.0, db / 40.0);
  return 1.0 / std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
}

// Negating db inverts A, which swaps numerator and denominator, so a cut exactly undoes the equal
// boost.
filter_section peaking(double f0, double db, double q) {
  const double a = std::pow(10.0, db / 40.0);
  return {f0, 1.0, a / q, 1.0, 1.0, 1.0 / (a * q), 1.0};
}

double q_of_bandwidth(double octaves) {
  return 1.0 / (2.0 * std::sinh(std::numbers::ln2 / 2.0 * octaves));
}

filter_section flat_gain(double db) {
  return {1.0, std::pow(10.0, db / 20.0), 0.0, 0.0, 1.0, 0.0, 0.0};
}

// k is positive only while q0 / qp lies strictly between f0 / fp and its inverse; otherwise r2 is
// not a positive resistance. With a = 2 and b = 1, k is 2.
transform_circuit transform_circuit_for(double f0, double q0, double fp, double qp, double c2) {
  const double a = f0 / fp, b = q0 / qp;
  transform_circuit c;
  c.k = (a - b) / (b - 1.0 / a);
  c.c2 = c2;
  const double m = 2.0 * q0 * (1.0 + c.k);
  c.r1 = 1.0 / (2.0 * pi * f0 * c2 * m);
  c.r2 = 2.0 * c.k * c.r1;
  c.c1 = c2 * m * m;
  c.c3 = c.c1 / (a * a);
  c.r3 = c.r1 * a * a;
  return c;
}

}  // namespace ovantic
