#include "engine/curve_figures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "closed_box/closed_box_calc.h"
#include "engine/designs.h"

namespace ovantic {
namespace {

closed_box_design closed(float qts, float vas, float fs, float qtc, bool filled) {
  driver_params driver;
  driver.qts = qts, driver.vas = vas, driver.fs = fs;
  return closed_box_for_qtc(driver, qtc, filled);
}

// `value` with `decimals` digits, as a figure prints it.
std::string printed(double value, int decimals) {
  char text[64];
  return {text,
          std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr};
}

high_pass model_of(const closed_box_design& d) {
  return closed_box_model(static_cast<double>(d.fc), static_cast<double>(d.qtc));
}

// The curve of a closed-box design shows the chain's own F3 and ripple: its half-power point
// and the height of its peak.
TEST(closed_box_curve, shows_the_chains_f3_and_ripple) {
  const struct {
    float qts, vas, fs, qtc;
    bool filled;
  } cases[] = {
      {0.35f, 3.0f, 25.0f, 1.0f, false},  // F3 62.39 Hz, ripple 1.249 dB
      {0.4f, 2.0f, 30.0f, 0.8f, true},    // 64.08 Hz, 0.213 dB
      {0.35f, 3.0f, 25.0f, 2.0f, false}, {0.35f, 3.0f, 25.0f, 0.7071f, false},  // no peak
      {0.3f, 1.0f, 40.0f, 0.5f, false},
  };
  for (const auto& c : cases) {
    const closed_box_design d = closed(c.qts, c.vas, c.fs, c.qtc, c.filled);
    const curve_figures figures = read_curve(model_of(d));
    ASSERT_TRUE(figures.minus_3db_hz.has_value()) << "qtc " << c.qtc;
    EXPECT_EQ(printed(*figures.minus_3db_hz, 2), printed(static_cast<double>(d.f3), 2))
        << "qtc " << c.qtc;
    if (d.ripple > 0.0f) {
      ASSERT_TRUE(figures.peak_db.has_value()) << "qtc " << c.qtc;
      EXPECT_EQ(printed(*figures.peak_db, 3), printed(static_cast<double>(d.ripple), 3))
          << "qtc " << c.qtc;
    } else {
      EXPECT_FALSE(figures.peak_db.has_value()) << "qtc " << c.qtc;
    }
  }
  const closed_box_design d = closed(0.35f, 3.0f, 25.0f, 1.0f, false);
  const curve_figures figures = read_curve(model_of(d));
  EXPECT_EQ(printed(*figures.minus_3db_hz, 2), "62.39");
  EXPECT_EQ(printed(*figures.peak_db, 3), "1.249");
  EXPECT_EQ(printed(figures.peak_hz, 2), "112.24");
  const closed_box_design flat = closed(0.35f, 3.0f, 25.0f, 0.7071f, false);
  EXPECT_EQ(printed(evaluate(model_of(flat), static_cast<double>(flat.fc)).level_db, 2), "-3.01");
}

// A maximally flat curve approaches 0 dB from below, and only rounding leaves some sample a
// few units in the last place above it (some 1e-15 dB for this vented box): that is no peak.
// Its half-power point is its f0.
TEST(read_curve, finds_no_peak_on_a_maximally_flat_curve) {
  // The fourth-order alignment: Qts = 1 / sqrt(4 + 2 sqrt 2), Vb = Vas / sqrt 2, Fb = Fs,
  // next to no losses.
  const double qts = 1.0 / std::sqrt(4.0 + 2.0 * std::numbers::sqrt2);
  const high_pass models[] = {
      closed_box_model(50.0, 1.0 / std::numbers::sqrt2),
      vented_box_model({qts, 1.0, 30.0}, {1.0 / std::numbers::sqrt2, 30.0, 1e12}),
  };
  for (const high_pass& m : models) {
    const curve_figures figures = read_curve(m);
    EXPECT_FALSE(figures.peak_db.has_value())
        << "order " << m.order << ": peak " << figures.peak_db.value_or(0.0) << " dB";
    ASSERT_TRUE(figures.minus_3db_hz.has_value()) << "order " << m.order;
    EXPECT_NEAR(*figures.minus_3db_hz, m.f0, 1e-6 * m.f0) << "order " << m.order;
  }
}

// A box far larger than its alignment rises to half power early, sags below it and rises
// again much later: its -3 dB point is the last rise, above which the curve stays within
// 3 dB, and the sag is a dip line of its own. Every figure is held against the curve itself:
// the crossings are at half power, the curve stays above it beyond the last one, and the dip
// is the lowest level of a fine scan between its ends.
TEST(read_curve, reports_the_last_rise_and_the_dip_of_a_sagging_curve) {
  // The conversation's box for an F3 of 15 Hz with Qts 0.38, Vas 0.9888 cu ft, Fs 42 Hz:
  // Vb 7.75 cu ft tuned to 21.73 Hz; alpha and h are all the curve needs.
  const high_pass m = vented_box_model({0.38, 0.9888, 42.0}, {7.7514, 21.734, 7.0});
  const curve_figures f = read_curve(m);
  ASSERT_TRUE(f.minus_3db_hz.has_value());
  ASSERT_TRUE(f.dip.has_value());
  const double half = half_power_db();
  EXPECT_NEAR(level_db(m, *f.minus_3db_hz), half, 1e-9);
  EXPECT_NEAR(level_db(m, f.dip->first_rise_hz), half, 1e-9);
  EXPECT_NEAR(level_db(m, f.dip->from_hz), half, 1e-9);
  EXPECT_DOUBLE_EQ(f.dip->to_hz, *f.minus_3db_hz);
  EXPECT_LT(f.dip->first_rise_hz, f.dip->from_hz);
  EXPECT_LT(f.dip->from_hz, f.dip->to_hz);
  EXPECT_GT(*f.minus_3db_hz, 3.0 * f.dip->first_rise_hz);  // 82 Hz against 21 Hz
  double lowest = HUGE_VAL, lowest_at = 0.0;
  for (int i = 0; i <= 20000; ++i) {
    const double freq = f.dip->from_hz * std::pow(f.dip->to_hz / f.dip->from_hz, i / 20000.0);
    if (level_db(m, freq) < lowest) lowest = level_db(m, freq), lowest_at = freq;
  }
  EXPECT_NEAR(f.dip->depth_db, lowest, 1e-6);
  EXPECT_NEAR(f.dip->at_hz, lowest_at, 1e-3 * lowest_at);
  for (int i = 1; i <= 400; ++i) {
    const double freq = *f.minus_3db_hz * std::exp2(i / 40.0);
    EXPECT_GE(level_db(m, freq), half) << freq;
  }
}

// A rise is a peak from half the last digit that a level prints with: a closed box peaks at
// Q^2 / sqrt(Q^2 - 1/4) in magnitude, 10 log10(Q^4 / (Q^2 - 1/4)) dB, which is 0.0005 dB at
// Q 0.71093. Just below that the rise prints as 0.000 and is no peak; just above it is one,
// and one that prints as 0.001 shows.
TEST(read_curve, takes_a_rise_as_a_peak_from_half_the_last_printed_digit) {
  const struct {
    double qtc;
    bool peak;
  } cases[] = {
      {0.7072, false},  // 3.0e-7 dB
      {0.7109, false},  // 0.000492 dB
      {0.7110, true},   // 0.000518 dB
      {0.7125, true},   // 0.000988 dB, printed 0.001
  };
  for (const auto& c : cases) {
    const double q2 = c.qtc * c.qtc;
    const double rise = 10.0 * std::log10(q2 * q2 / (q2 - 0.25));
    const curve_figures figures = read_curve(closed_box_model(50.0, c.qtc));
    ASSERT_EQ(figures.peak_db.has_value(), c.peak) << "qtc " << c.qtc << ": rise " << rise;
    if (c.peak) {
      EXPECT_NEAR(*figures.peak_db, rise, 1e-9) << "qtc " << c.qtc;
    }
  }
  EXPECT_EQ(printed(*read_curve(closed_box_model(50.0, 0.7125)).peak_db, 3), "0.001");
}

// A classical alignment's polynomial gives its own rise above 0 dB; its box's curve, of the
// conversation's 32-bit volume and tuning, shows that rise as a peak only from 0.0005 dB, so
// that an alignment whose rise prints as 0.000 dB has no peak line either.
TEST(read_curve, shows_an_alignments_own_rise_as_a_peak_only_from_the_least) {
  const struct {
    alignment named;
    float qts;
    bool peak;
  } cases[] = {
      {alignment::sbb4, 0.3725f, false},  // 4.4e-6 dB
      {alignment::sbb4, 0.375f, true},    // 0.00154 dB
      {alignment::qb3, 0.41f, false},     // 0.000141 dB
      {alignment::qb3, 0.4125f, true},    // 0.000637 dB
      {alignment::c4, 0.4275f, false},    // 0.000460 dB
      {alignment::c4, 0.43f, true},       // 0.000684 dB
  };
  for (const auto& c : cases) {
    study s;
    s.driver.conversation = {{}, c.qts, 2.0f, 30.0f};
    s.groups.push_back({});
    s.groups[0].kind = box_kind::vented;
    s.groups[0].designs = {{design_by::alignment, 0.0f, c.named}};
    const design d = make_designs(s).at(0);
    const std::string name(alignment_name(c.named));
    ASSERT_TRUE(d.aligned && d.model) << name << " " << c.qts;
    const double rise = d.aligned->peak_db;
    ASSERT_GT(rise, 0.0) << name << " " << c.qts;
    const curve_figures figures = read_curve(*d.model);
    ASSERT_EQ(rise >= 0.0005, c.peak) << name << " " << c.qts << ": rise " << rise;
    ASSERT_EQ(figures.peak_db.has_value(), c.peak) << name << " " << c.qts << ": rise " << rise;
    if (c.peak) {
      EXPECT_NEAR(*figures.peak_db, rise, 1e-6) << name << " " << c.qts;
    }
  }
}

// A curve that is still below half power at the top of the scan has reached no pass band: it
// has no -3 dB point, however it rose on the way. A resonance of Q 5 at c = 2048 f0 on a
// high-pass whose corner b = 10^4 f0 lies above the scan's top, 4096 f0:
// G = p^2 / (p^2 + c p / Q + c^2) * p^2 / ((p + a)(p + b)), with a b c^2 = 1. At c |G| is
// Q c / sqrt(c^2 + b^2), 0.026 dB; at the top the resonance lifts it by only 1.31 against
// 0.379 of the corner, to -6 dB.
TEST(read_curve, gives_no_minus_3db_point_below_half_power_at_the_top) {
  const double c = 2048.0, q = 5.0, b = 1e4, a = 1.0 / (b * c * c);
  high_pass m;
  m.order = 4;
  m.f0 = 1.0;
  m.d = {1.0, c * c * (a + b) + c / q * a * b, c * c + c / q * (a + b) + a * b, c / q + a + b, 1.0};
  const auto factored = [&](double w) {
    const std::complex<double> p(0.0, w);
    return 20.0 *
           std::log10(std::abs(p * p / (p * p + c / q * p + c * c) * p * p / ((p + a) * (p + b))));
  };
  EXPECT_NEAR(factored(c), 20.0 * std::log10(q * c / std::hypot(c, b)), 1e-9);
  EXPECT_NEAR(level_db(m, c), factored(c), 1e-9);
  EXPECT_NEAR(level_db(m, 4096.0), factored(4096.0), 1e-9);
  EXPECT_GT(level_db(m, c), half_power_db());
  EXPECT_LT(level_db(m, 4096.0), half_power_db() - 2.0);
  const curve_figures figures = read_curve(m);
  ASSERT_TRUE(figures.finite);
  EXPECT_FALSE(figures.minus_3db_hz.has_value()) << figures.minus_3db_hz.value_or(0.0);
  EXPECT_FALSE(figures.dip.has_value());
}

}  // namespace
}  // namespace ovantic
