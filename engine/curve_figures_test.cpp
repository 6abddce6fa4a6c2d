#include "engine/curve_figures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "closed_box/closed_box_calc.h"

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

}  // namespace
}  // namespace ovantic
