#include "response/curve_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "closed_box/closed_box_calc.h"
#include "response/fixed_text.h"

namespace ovantic {
namespace {

closed_box_design closed(float qts, float vas, float fs, float qtc, bool filled) {
  driver_params driver;
  driver.qts = qts, driver.vas = vas, driver.fs = fs;
  return closed_box_for_qtc(driver, qtc, filled);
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
    EXPECT_EQ(fixed_text(*figures.minus_3db_hz, 2), conversation_fixed(d.f3, 2)) << "qtc " << c.qtc;
    if (d.ripple > 0.0f) {
      ASSERT_TRUE(figures.peak_db.has_value()) << "qtc " << c.qtc;
      EXPECT_EQ(fixed_text(*figures.peak_db, 3), conversation_fixed(d.ripple, 3))
          << "qtc " << c.qtc;
    } else {
      EXPECT_FALSE(figures.peak_db.has_value()) << "qtc " << c.qtc;
    }
  }
  const closed_box_design d = closed(0.35f, 3.0f, 25.0f, 1.0f, false);
  EXPECT_EQ(curve_line(1, read_curve(model_of(d))),
            "# design 1 curve: -3 dB at 62.39 Hz, peak 1.249 dB at 112.24 Hz\n");
  const closed_box_design flat = closed(0.35f, 3.0f, 25.0f, 0.7071f, false);
  EXPECT_EQ(fixed_text(evaluate(model_of(flat), static_cast<double>(flat.fc)).level_db, 2),
            "-3.01");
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

}  // namespace
}  // namespace ovantic
