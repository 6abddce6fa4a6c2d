#include "acoustics/transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace ovantic {
namespace {

// The classic vented alignment: Qts 0.3827, Vb = Vas / sqrt 2, Fb = Fs
// and practically no losses.
high_pass classic_alignment() {
  return vented_box_model({0.3827, 1.0, 30.0}, {1.0 / std::numbers::sqrt2, 30.0, 1e12});
}

TEST(vented_box_model, classic_alignment_has_the_known_coefficients_and_half_power_at_fs) {
  const vented_coefficients c =
      vented_box_coefficients({0.3827, 1.0, 30.0}, {1.0 / std::numbers::sqrt2, 30.0, 1e12});
  EXPECT_NEAR(c.a1, 2.613, 0.0005);
  EXPECT_NEAR(c.a2, 3.414, 0.0005);
  EXPECT_NEAR(c.a3, 2.613, 0.0005);
  EXPECT_DOUBLE_EQ(c.f0, 30.0);

  const high_pass m = classic_alignment();
  EXPECT_NEAR(evaluate(m, 30.0).level_db, -3.01, 0.005);
  // A monotonic rise from 8 octaves below to 8 above, to the printed digits: Qts 0.3827 is a
  // shade above the exact alignment's, which leaves an overshoot of some 3e-5 dB.
  double previous = -HUGE_VAL;
  for (int i = -256; i <= 256; ++i) {
    const double level = evaluate(m, 30.0 * std::exp2(i / 32.0)).level_db;
    EXPECT_GT(level, previous - 1e-4) << "step " << i;
    EXPECT_LT(level, 0.0005) << "step " << i;
    previous = level;
  }
}

// The circuit: the driver's series resonance (ws, Qts) loaded by the box's compliance, its
// leakage and the vent in parallel (a resonance wb with Q Ql), coupled by alpha = Vas / Vb.
// Its denominator in s is
//   (s^2 + s wb/Ql + wb^2) (s^2 + s ws/Qts + ws^2) + alpha ws^2 s^2
//   = s^4 + (wb/Ql + ws/Qts) s^3 + ((alpha + 1) ws^2 + wb^2 + ws wb / (Ql Qts)) s^2
//     + (wb^2 ws / Qts + ws^2 wb / Ql) s + ws^2 wb^2.
// Divided through by w0 = sqrt(ws wb), with h = wb / ws, its coefficients are
//   a1 = sqrt(h) / Ql + 1 / (sqrt(h) Qts),  a2 = (alpha + 1) / h + h + 1 / (Ql Qts),
//   a3 = sqrt(h) / Qts + 1 / (sqrt(h) Ql).
// Worked by hand for a tuning above Fs and one below it:
//   Qts 0.5, Vas 2, Vb 1, Fs 25, Fb 100, Ql 10: alpha 2, h 4, sqrt(h) 2, Ql Qts 5;
//     a1 = 2/10 + 1/(2 * 0.5) = 1.2,  a2 = 3/4 + 4 + 1/5 = 4.95,  a3 = 2/0.5 + 1/(2 * 10) = 4.05,
//     f0 = sqrt(25 * 100) = 50.
//   Qts 0.4, Vas 1, Vb 4, Fs 40, Fb 10, Ql 5: alpha 0.25, h 0.25, sqrt(h) 0.5, Ql Qts 2;
//     a1 = 0.5/5 + 1/(0.5 * 0.4) = 5.1,  a2 = 1.25/0.25 + 0.25 + 1/2 = 5.75,
//     a3 = 0.5/0.4 + 1/(0.5 * 5) = 1.65,  f0 = sqrt(40 * 10) = 20.
TEST(vented_box_coefficients, match_the_circuit_worked_by_hand_off_fb_equal_to_fs) {
  const struct {
    small_signal driver;
    vented_box box;
    vented_coefficients expected;
  } cases[] = {
      {{0.5, 2.0, 25.0}, {1.0, 100.0, 10.0}, {1.2, 4.95, 4.05, 50.0}},
      {{0.4, 1.0, 40.0}, {4.0, 10.0, 5.0}, {5.1, 5.75, 1.65, 20.0}},
  };
  for (const auto& c : cases) {
    const vented_coefficients got = vented_box_coefficients(c.driver, c.box);
    EXPECT_NEAR(got.a1, c.expected.a1, 1e-12) << "fb " << c.box.fb;
    EXPECT_NEAR(got.a2, c.expected.a2, 1e-12) << "fb " << c.box.fb;
    EXPECT_NEAR(got.a3, c.expected.a3, 1e-12) << "fb " << c.box.fb;
    EXPECT_NEAR(got.f0, c.expected.f0, 1e-12) << "fb " << c.box.fb;
  }
}

// |G|^2 = w^8 / (w^8 + A1 w^6 + A2 w^4 + A3 w^2 + 1), w = f / f0: an independent form of the
// same response.
TEST(vented_box_model, magnitude_agrees_with_the_squared_magnitude_polynomial) {
  const struct {
    double qts, vas, fs, vb, fb, ql;
  } boxes[] = {
      {0.3827, 1.0, 30.0, 1.0 / std::numbers::sqrt2, 30.0, 1e12},
      {0.4, 2.0, 30.0, 1.5, 32.89, 7.0},
      {0.25, 4.0, 22.0, 0.8, 45.0, 3.0},
      {0.9, 1.0, 50.0, 10.0, 20.0, 15.0},
  };
  for (const auto& b : boxes) {
    const vented_coefficients c = vented_box_coefficients({b.qts, b.vas, b.fs}, {b.vb, b.fb, b.ql});
    const double A1 = c.a1 * c.a1 - 2.0 * c.a2;
    const double A2 = c.a2 * c.a2 + 2.0 - 2.0 * c.a1 * c.a3;
    const double A3 = c.a3 * c.a3 - 2.0 * c.a2;
    const high_pass m = vented_box_model({b.qts, b.vas, b.fs}, {b.vb, b.fb, b.ql});
    for (int i = -80; i <= 80; ++i) {
      const double f = c.f0 * std::exp2(i / 16.0);
      const double w2 = (f / c.f0) * (f / c.f0);
      const double w8 = w2 * w2 * w2 * w2;
      const double squared = w8 / (w8 + A1 * w2 * w2 * w2 + A2 * w2 * w2 + A3 * w2 + 1.0);
      const double magnitude = std::abs(transfer(m, f));
      EXPECT_NEAR(magnitude * magnitude / squared, 1.0, 1e-9) << "qts " << b.qts << " f " << f;
      EXPECT_NEAR(evaluate(m, f).level_db, 10.0 * std::log10(squared), 1e-9);
    }
  }
}

TEST(closed_box_model, is_the_second_order_high_pass_of_fc_and_qtc) {
  const high_pass m = closed_box_model(50.0, 0.8);
  const struct { double x; } points[] = {{0.01}, {0.5}, {1.0}, {1.7}, {40.0}};
  for (const auto& p : points) {
    const std::complex<double> expected =
        -p.x * p.x / std::complex<double>(1.0 - p.x * p.x, p.x / 0.8);
    const std::complex<double> got = transfer(m, 50.0 * p.x);
    EXPECT_NEAR(std::abs(got - expected), 0.0, 1e-12 * std::abs(expected)) << "x " << p.x;
  }
  // At fc the magnitude is qtc.
  EXPECT_NEAR(evaluate(m, 50.0).level_db, 20.0 * std::log10(0.8), 1e-12);
}

// The phase runs continuously from n * 90 degrees down to 0 and the group delay is its
// derivative, also where the evaluation switches form at f0.
TEST(transfer, phase_is_continuous_and_group_delay_is_its_derivative) {
  const high_pass models[] = {
      closed_box_model(79.37, 1.0),
      closed_box_model(40.0, 0.5),
      classic_alignment(),
      vented_box_model({0.4, 2.0, 30.0}, {4.0, 24.03, 7.0}),  // a peaked delay below f0
      vented_box_model({0.2, 1.0, 40.0}, {0.3, 70.0, 5.0}),   // tuned far above fs
  };
  for (const high_pass& m : models) {
    const double top = 90.0 * m.order;
    double previous = top;
    for (int i = -320; i <= 320; ++i) {
      const double f = m.f0 * std::exp2(i / 32.0);
      const response_point p = evaluate(m, f);
      EXPECT_GT(p.phase_deg, 0.0) << "order " << m.order << " f " << f;
      EXPECT_LT(p.phase_deg, previous) << "order " << m.order << " f " << f;
      EXPECT_LT(previous - p.phase_deg, 10.0) << "a jump at " << f;
      previous = p.phase_deg;
      // Centred difference of the phase in radians over angular frequency.
      const double h = f * 1e-6;
      const double slope = (evaluate(m, f + h).phase_deg - evaluate(m, f - h).phase_deg) /
                           (2.0 * h * 360.0);  // degrees per Hz to turns per Hz
      const double delay_ms = -slope * 1000.0;
      EXPECT_NEAR(p.group_delay_ms, delay_ms, 1e-4 * std::abs(p.group_delay_ms) + 1e-9)
          << "order " << m.order << " f " << f;
    }
  }
}

// Far from f0 the level follows the asymptotes instead of underflowing or overflowing.
TEST(transfer, stays_finite_far_below_and_far_above_f0) {
  const high_pass models[] = {closed_box_model(50.0, 0.7), classic_alignment()};
  for (const high_pass& m : models) {
    const double low = m.f0 * 1e-90, high = m.f0 * 1e90;
    const response_point below = evaluate(m, low), above = evaluate(m, high);
    EXPECT_NEAR(below.level_db, 20.0 * m.order * -90.0, 1e-6);
    EXPECT_NEAR(below.phase_deg, 90.0 * m.order, 1e-6);
    EXPECT_TRUE(std::isfinite(below.group_delay_ms));
    EXPECT_NEAR(above.level_db, 0.0, 1e-12);
    EXPECT_NEAR(above.phase_deg, 0.0, 1e-6);
    EXPECT_NEAR(above.group_delay_ms, 0.0, 1e-12);
  }
}

}  // namespace
}  // namespace ovantic
