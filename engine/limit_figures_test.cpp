#include "engine/limit_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "acoustics/driver.h"
#include "engine/evaluate.h"

namespace ovantic {
namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

// A woofer of Qes 0.35, Qms 4, Vas 80 L, Fs 25 Hz, Re 6 ohm and Sd 530 cm2, rated 100 W with
// an Xmax of 5 mm, at 2.83 V: 1.335 W into Re.
const driver_model woofer{0.35, 4.0, 0.080, 25.0, 6.0, 0.053, 0.0};
constexpr double volts = 2.83;
const double nominal_power = volts * volts / woofer.re;

design_circuit closed_box(double fc, double qtc, double pe = 100.0, double xmax = 0.005) {
  design_circuit c;
  c.kind = box_kind::closed;
  c.driver = woofer;
  c.closed = {fc, qtc};
  c.volts = volts;
  c.limits = {pe, xmax, 17.0};
  c.columns = {true, true, false, true, true};
  return c;
}

design_circuit vented_box_of(double vb, double fb, double ql, double vent_area) {
  design_circuit c = closed_box(0.0, 0.0);
  c.kind = box_kind::vented;
  c.vented = {vb, fb, ql};
  c.vent_area = vent_area;
  c.columns.port = true;
  return c;
}

// A closed box's impedance peaks at Fc itself, where the reactances cancel, at
// Re Qec / (Qec - Qtc) with Qec = Qes Fc / Fs; above it the impedance falls towards Re, so that
// with no inductance its minimum above resonance is at the top of the range. The cone moves
// as far as the drive's force pushes the stiffness of the suspension and the box,
// x0 = sqrt 2 e Bl / (Re (2 pi Fc)^2 Mms), at the bottom of the range; a Qtc above 1 / sqrt 2
// makes it move further, Qtc x0 / sqrt(1 - 1 / (4 Qtc^2)), at Fc sqrt(1 - 1 / (2 Qtc^2)), as a
// second-order low-pass peaks. It reaches Xmax at the nominal power times (Xmax / peak)^2.
TEST(read_limits, reads_a_closed_boxs_impedance_peak_and_excursion_as_worked_by_hand) {
  const struct {
    double fc, qtc;
    double peak_ohm;  // Re Qec / (Qec - Qtc)
  } cases[] = {
      {55.0, 0.707, 73.3333},  // Qec 0.77: 6 x 0.77 / 0.063
      {40.0, 0.5, 56.0},       // Qec 0.56: 6 x 0.56 / 0.06
      {80.0, 1.0, 56.0},       // Qec 1.12: 6 x 1.12 / 0.12
  };
  const electro_mechanical e = electro_mechanical_of(woofer);
  for (const auto& c : cases) {
    const double expected_peak = c.peak_ohm;
    const limit_figures f = read_limits(closed_box(c.fc, c.qtc), grid_for(1.0, 2000.0, 24));
    ASSERT_EQ(f.impedance_peaks.size(), 1u) << c.fc;
    EXPECT_NEAR(f.impedance_peaks[0].hz, c.fc, 1e-4 * c.fc) << c.fc;
    EXPECT_NEAR(f.impedance_peaks[0].value, expected_peak, 1e-5 * expected_peak) << c.fc;
    ASSERT_TRUE(f.impedance_minimum.has_value());
    EXPECT_NEAR(f.impedance_minimum->hz, grid_frequency(grid_for(1.0, 2000.0, 24).last, 24), 1e-9);
    EXPECT_GT(f.impedance_minimum->value, woofer.re);
    EXPECT_LT(f.impedance_minimum->value, 1.01 * woofer.re);

    const double omega_c = two_pi * c.fc;
    const double x0 = std::sqrt(2.0) * volts * e.bl / (woofer.re * omega_c * omega_c * e.mms);
    const bool rises = c.qtc > std::sqrt(0.5);
    const double q = c.qtc;
    const double peak = rises ? x0 * q / std::sqrt(1.0 - 1.0 / (4.0 * q * q)) : x0;
    ASSERT_TRUE(f.peak_excursion.has_value());
    EXPECT_NEAR(f.peak_excursion->value, peak, 1e-3 * peak) << c.fc;
    if (rises) {
      const double at = c.fc * std::sqrt(1.0 - 1.0 / (2.0 * q * q));
      EXPECT_NEAR(f.peak_excursion->hz, at, 1e-3 * at) << c.fc;
    } else {
      EXPECT_LE(f.peak_excursion->hz, 1.0) << c.fc;  // the bottom of the range
    }
    const double ratio = 0.005 / f.peak_excursion->value;
    EXPECT_NEAR(f.xmax_power_w->value, nominal_power * ratio * ratio, 1e-9) << c.fc;
  }
}

// Where one limit is far below the others it sets the maximum level everywhere, and the
// lowest maximum is at the bottom of the range, where the level is lowest: the rated power
// raises the level by 10 log10(Pe / P), the excursion by 20 log10(Xmax / x).
TEST(read_limits, names_the_limit_that_sets_the_lowest_maximum_level) {
  const grid_range range = grid_for(20.0, 500.0, 12);
  const double bottom = grid_frequency(range.first, range.per_octave);

  const design_circuit thermal = closed_box(55.0, 0.707, 0.1, 1.0);
  const limit_figures t = read_limits(thermal, range);
  ASSERT_TRUE(t.lowest_max_spl_db.has_value());
  EXPECT_EQ(t.lowest_max_limit, limit_kind::thermal);
  EXPECT_NEAR(t.lowest_max_spl_db->hz, bottom, 1e-9);
  const double spl = circuit_at(thermal, bottom).spl_db;
  EXPECT_NEAR(t.lowest_max_spl_db->value, spl + 10.0 * std::log10(0.1 / nominal_power), 1e-9);

  const design_circuit excursion = closed_box(55.0, 0.707, 1e6, 1e-5);
  const limit_figures x = read_limits(excursion, range);
  EXPECT_EQ(x.lowest_max_limit, limit_kind::excursion);
  const circuit_values at_bottom = circuit_at(excursion, bottom);
  EXPECT_NEAR(x.lowest_max_spl_db->value,
              at_bottom.spl_db + 20.0 * std::log10(1e-5 / at_bottom.excursion), 1e-9);
}

// A vented box's impedance has two peaks, which for a box with few losses lie where the
// undamped circuit resonates: fL fH = Fs Fb and fL^2 + fH^2 = Fs^2 (1 + alpha) + Fb^2, with
// alpha = Vas / Vb, and the least impedance between them at Fb. Its vents move fastest near Fb, and
// reach their limit speed at the nominal power times (limit / peak)^2.
TEST(read_limits, reads_a_vented_boxs_two_impedance_peaks_and_its_vents) {
  const struct { double vb, fb; } cases[] = {{0.080, 25.0}, {0.040, 35.0}, {0.150, 20.0}};
  for (const auto& c : cases) {
    const double alpha = woofer.vas / c.vb;
    const double sum = woofer.fs * woofer.fs * (1.0 + alpha) + c.fb * c.fb;
    const double product = woofer.fs * c.fb;
    const double root = std::sqrt(sum * sum / 4.0 - product * product);
    const double low = std::sqrt(sum / 2.0 - root), high = std::sqrt(sum / 2.0 + root);
    const limit_figures f =
        read_limits(vented_box_of(c.vb, c.fb, 100.0, 0.002), grid_for(5.0, 500.0, 48));
    ASSERT_EQ(f.impedance_peaks.size(), 2u) << c.vb;
    EXPECT_NEAR(f.impedance_peaks[0].hz, low, 0.02 * low) << c.vb;
    EXPECT_NEAR(f.impedance_peaks[1].hz, high, 0.02 * high) << c.vb;
    // Between them the impedance is least near the tuning, where a builder reads Fb.
    ASSERT_TRUE(f.impedance_minimum_between.has_value()) << c.vb;
    EXPECT_NEAR(f.impedance_minimum_between->hz, c.fb, 0.03 * c.fb) << c.vb;
    ASSERT_TRUE(f.peak_vent_speed.has_value());
    EXPECT_NEAR(f.peak_vent_speed->hz, c.fb, 0.15 * c.fb) << c.vb;
    const double ratio = 17.0 / f.peak_vent_speed->value;
    EXPECT_NEAR(f.vent_limit_power_w->value, nominal_power * ratio * ratio, 1e-9) << c.vb;
  }
}

// With the voice coil's inductance the impedance rises again well above resonance, so that
// its least value there, the figure a builder takes for the nominal impedance, is a true
// minimum above the highest peak; far below resonance it falls towards Re, lower still, and
// a vented box's dips near its tuning between its peaks, which is a figure of its own. The
// closed box's is held against Re + j w Le + Re (Qmc / Qec) / (1 + j Qmc (f / Fc - Fc / f)),
// with Qec = Qes Fc / Fs and 1 / Qmc = 1 / Qtc - 1 / Qec, on a fine scan above Fc.
TEST(read_limits, finds_the_impedance_minimum_above_the_highest_peak_from_far_below) {
  const grid_range range = grid_for(1.0, 20000.0, 24);
  design_circuit closed = closed_box(55.0, 0.707);
  closed.driver.le = 0.001;
  const limit_figures c = read_limits(closed, range);
  ASSERT_EQ(c.impedance_peaks.size(), 1u);
  ASSERT_TRUE(c.impedance_minimum.has_value());
  const double qec = woofer.qes * 55.0 / woofer.fs, qmc = 1.0 / (1.0 / 0.707 - 1.0 / qec);
  const auto z = [&](double f) {
    const std::complex<double> motional =
        woofer.re * qmc / qec / std::complex<double>(1.0, qmc * (f / 55.0 - 55.0 / f));
    return std::abs(woofer.re + std::complex<double>(0.0, two_pi * f * 0.001) + motional);
  };
  double least = HUGE_VAL, least_at = 0.0;
  for (int i = 0; i <= 100000; ++i) {
    const double f = 55.0 * std::pow(100.0, i / 100000.0);
    if (z(f) < least) least = z(f), least_at = f;
  }
  EXPECT_NEAR(c.impedance_minimum->value, least, 1e-6 * least);
  EXPECT_NEAR(c.impedance_minimum->hz, least_at, 0.01 * least_at);
  EXPECT_GT(c.impedance_minimum->hz, 2.0 * c.impedance_peaks[0].hz);
  EXPECT_GT(c.impedance_minimum->value, z(1.0));  // above what the bottom of the range has

  // A long coil of 6 mH in a vented box of few losses: the dip at the tuning is lower than
  // the minimum above the upper peak, so that only where each lies tells them apart.
  design_circuit vented = vented_box_of(0.080, 25.0, 100.0, 0.002);
  vented.driver.le = 0.006;
  const limit_figures v = read_limits(vented, range);
  ASSERT_EQ(v.impedance_peaks.size(), 2u);
  ASSERT_TRUE(v.impedance_minimum.has_value() && v.impedance_minimum_between.has_value());
  ASSERT_LT(v.impedance_minimum_between->value, v.impedance_minimum->value);
  EXPECT_GT(v.impedance_minimum->hz, v.impedance_peaks[1].hz);
  EXPECT_GT(v.impedance_minimum_between->hz, v.impedance_peaks[0].hz);
  EXPECT_LT(v.impedance_minimum_between->hz, v.impedance_peaks[1].hz);
}

// A value that is not finite at a grid point ends the reading there, with its frequency.
TEST(read_limits, stops_at_a_value_that_is_not_finite) {
  design_circuit broken = closed_box(55.0, 0.707);
  broken.driver.re = 0.0;
  const limit_figures f = read_limits(broken, grid_for(20.0, 500.0, 3));
  ASSERT_TRUE(f.not_finite_hz.has_value());
  EXPECT_FALSE(f.peak_excursion.has_value());
}

}  // namespace
}  // namespace ovantic
