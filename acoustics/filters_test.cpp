#include "acoustics/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "acoustics/transfer.h"

namespace ovantic {
namespace {

using complex = std::complex<double>;

complex chain_at(const std::vector<filter_section>& sections, double f) {
  complex h = 1.0;
  for (const filter_section& s : sections) h *= section_at(s, f);
  return h;
}

double db(complex h) {
  return 20.0 * std::log10(std::abs(h));
}

const double half_power_db = -10.0 * std::log10(2.0);  // -3.0103

// Butterworth passes are at half power at their corner whatever the order, their power
// 1 / (1 + x^2n); Linkwitz-Riley ones are at a quarter, and a high-pass and a
// low-pass of one corner add to a flat whole.
TEST(pass_sections, meet_their_corner_and_slope) {
  for (const pass_kind pass : {pass_kind::high, pass_kind::low}) {
    for (int n = 1; n <= 4; ++n) {
      const auto b = pass_sections(pass, 80.0, n, alignment_of_pass::butterworth);
      EXPECT_NEAR(db(chain_at(b, 80.0)), half_power_db, 1e-12) << n;
      // |H|^2 = 1 / (1 + x^2n), x = f / fc for the low-pass and fc / f for the high-pass.
      for (const double f : {0.08, 8.0, 60.0, 95.0, 800.0, 80000.0}) {
        const double x = pass == pass_kind::high ? 80.0 / f : f / 80.0;
        EXPECT_NEAR(db(chain_at(b, f)), -10.0 * std::log10(1.0 + std::pow(x, 2.0 * n)), 1e-9)
            << n << " at " << f;
      }
    }
    for (const int n : {2, 4}) {
      const auto lr = pass_sections(pass, 80.0, n, alignment_of_pass::linkwitz_riley);
      EXPECT_NEAR(db(chain_at(lr, 80.0)), 2.0 * half_power_db, 1e-12) << n;
    }
  }
  for (const double f : {10.0, 55.0, 80.0, 130.0, 900.0}) {
    const complex sum =
        chain_at(pass_sections(pass_kind::high, 80.0, 4, alignment_of_pass::linkwitz_riley), f) +
        chain_at(pass_sections(pass_kind::low, 80.0, 4, alignment_of_pass::linkwitz_riley), f);
    EXPECT_NEAR(std::abs(sum), 1.0, 1e-12) << f;
  }
  // The Butterworth Qs: 0.7071 for the second order, 0.5412 and 1.3066 for the fourth.
  EXPECT_NEAR(butterworth_q(2, 1), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(butterworth_q(4, 1), 1.3065629648763766, 1e-15);
  EXPECT_NEAR(butterworth_q(4, 2), 0.5411961001461970, 1e-15);
}

// A shelf gives its gain at 0 Hz, half of it at its midpoint and none far above; a band its
// gain at its centre and half of it at the edges of its bandwidth; a boost and the same cut
// undo each other.
TEST(shelf_and_band, give_their_gains_where_their_closed_forms_put_them) {
  for (const double gain : {-9.0, 6.0, 12.0}) {
    const filter_section shelf = low_shelf(40.0, gain, shelf_q(gain, 1.0));
    EXPECT_NEAR(db(section_at(shelf, 1e-6)), gain, 1e-9);
    EXPECT_NEAR(db(section_at(shelf, 40.0)), gain / 2.0, 1e-12);
    EXPECT_NEAR(db(section_at(shelf, 4e6)), 0.0, 1e-9);
    const double q = q_of_bandwidth(0.5);
    const filter_section band = peaking(60.0, gain, q);
    EXPECT_NEAR(db(section_at(band, 60.0)), gain, 1e-12);
    EXPECT_NEAR(db(section_at(band, 60.0 * std::exp2(0.25))), gain / 2.0, 1e-9);
    EXPECT_NEAR(db(section_at(band, 60.0 * std::exp2(-0.25))), gain / 2.0, 1e-9);
    for (const double f : {5.0, 33.0, 60.0, 500.0}) {
      EXPECT_NEAR(std::abs(section_at(shelf, f) *
                           section_at(low_shelf(40.0, -gain, shelf_q(-gain, 1.0)), f)),
                  1.0, 1e-12);
      EXPECT_NEAR(std::abs(section_at(band, f) * section_at(peaking(60.0, -gain, q), f)), 1.0,
                  1e-12);
    }
  }
  EXPECT_NEAR(shelf_q(6.0, 1.0), std::sqrt(0.5), 1e-15);  // slope 1: Q 1/sqrt 2
  EXPECT_NEAR(db(section_at(flat_gain(-4.5), 33.0)), -4.5, 1e-12);
}

// A closed box of (Fc, Qtc) times the transform to (Fp, Qp) is the closed box of (Fp, Qp).
TEST(closed_box_transform, turns_one_closed_box_into_another) {
  const filter_section t = closed_box_transform(62.0, 0.9, 25.0, 0.6);
  EXPECT_NEAR(db(section_at(t, 1e-6)), 20.0 * std::log10(std::pow(62.0 / 25.0, 2.0)), 1e-9);
  for (const double f : {3.0, 20.0, 25.0, 62.0, 140.0, 2000.0}) {
    const complex got = transfer(closed_box_model(62.0, 0.9), f) * section_at(t, f);
    const complex want = transfer(closed_box_model(25.0, 0.6), f);
    EXPECT_NEAR(std::abs(got - want), 0.0, 1e-12 * std::abs(want)) << f;
  }
}

// The circuit's components, by nodal analysis of its two bridged T networks, give back the
// transform, inverted: H = -Y_in / Y_feedback.
TEST(transform_circuit, gives_back_the_transform_by_nodal_analysis) {
  const double f0 = 62.0, q0 = 0.9, fp = 25.0, qp = 0.6;
  const transform_circuit c = transform_circuit_for(f0, q0, fp, qp);
  ASSERT_GT(c.k, 0.0);
  // The short-circuit transfer admittance of a T of series arms z and z, shunt zc, bridged
  // by zb: 1 / (2 z + z^2 / zc) + 1 / zb.
  const auto bridged_t = [](complex z, complex zc, complex zb) {
    return 1.0 / (2.0 * z + z * z / zc) + 1.0 / zb;
  };
  for (const double f : {2.0, 20.0, 40.0, 100.0, 1000.0}) {
    const complex s(0.0, 2.0 * std::numbers::pi * f);
    const complex bridge = c.r2 + 1.0 / (s * c.c2);
    const complex in = bridged_t(c.r1, 1.0 / (s * c.c1), bridge);
    const complex feedback = bridged_t(c.r3, 1.0 / (s * c.c3), bridge);
    const complex want = section_at(closed_box_transform(f0, q0, fp, qp), f);
    EXPECT_NEAR(std::abs(-in / feedback - (-want)), 0.0, 1e-9 * std::abs(want)) << f;
  }
  EXPECT_LE(transform_circuit_for(30.0, 0.5, 25.0, 0.9).k, 0.0);  // no circuit for this
}

// The digital section has the analog one's value at its corner and at 0 Hz.
TEST(bilinear, keeps_the_value_at_the_corner_and_at_0_hz) {
  const double rate = 48000.0;
  for (const filter_section& s :
       {second_order_pass(pass_kind::high, 30.0, 0.707), peaking(1000.0, 6.0, 1.4),
        closed_box_transform(62.0, 0.9, 25.0, 0.6), low_shelf(5000.0, -6.0, 0.707)}) {
    const biquad d = bilinear(s, rate);
    const auto digital = [&](double f) {
      const complex z1 = std::exp(complex(0.0, -2.0 * std::numbers::pi * f / rate));
      return (d.b0 + d.b1 * z1 + d.b2 * z1 * z1) / (1.0 + d.a1 * z1 + d.a2 * z1 * z1);
    };
    EXPECT_NEAR(std::abs(digital(s.f0) - section_at(s, s.f0)), 0.0, 1e-9) << s.f0;
    EXPECT_NEAR(std::abs(digital(0.0) - section_at(s, 0.0)), 0.0, 1e-9) << s.f0;
  }
}

// The group delay is the phase's slope, held against a difference of the phase.
TEST(section_delay, is_the_slope_of_the_phase) {
  for (const filter_section& s :
       {second_order_pass(pass_kind::high, 30.0, 0.707), peaking(100.0, 6.0, 2.0),
        pass_sections(pass_kind::low, 50.0, 1, alignment_of_pass::butterworth)[0]}) {
    for (const double f : {10.0, 30.0, 100.0}) {
      const double h = f * 1e-6;
      const double dphi = std::arg(section_at(s, f + h) / section_at(s, f - h));
      EXPECT_NEAR(section_delay(s, f), -dphi / (2.0 * std::numbers::pi * 2.0 * h), 1e-9) << f;
    }
  }
}

}  // namespace
}  // namespace ovantic
