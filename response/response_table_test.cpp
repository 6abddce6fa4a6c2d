/*
 * Checks the number printing, the frequency grid, the curve figures and the CSV text against
 * values reached by another route: the closed-box calculator's float results, std::to_chars and
 * literal text. Figures from the two sides are compared as printed digits rather than as bits,
 * since one side works in float and the other in double. A calculator design reaches the curve
 * code through model_of, and the table tests build their models directly.
 */
#include "response/response_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "closed_box/closed_box_calc.h"
#include "shell/byte_stream.h"
#include "shell/number_format.h"

namespace ovantic {
namespace {

std::string printed(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

// The braced arguments are evaluated before the string is built, so format_fixed has filled `text`
// by the time it is copied.
std::string chain_printed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

// Passes on fc and qtc alone. The design's f3 and ripple stay out of the model, so they can serve
// as independent expectations for what read_curve finds.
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
    const closed_box_design d = closed_box_for_qtc(c.qts, c.vas, c.fs, c.qtc, c.filled);
    const curve_figures figures = read_curve(model_of(d));
    ASSERT_TRUE(figures.minus_3db_hz.has_value()) << "qtc " << c.qtc;
    EXPECT_EQ(printed(*figures.minus_3db_hz, 2), chain_printed(d.f3, 2)) << "qtc " << c.qtc;
    // A ripple of zero stands for a curve that never rises above 0 dB; peak_db must then be empty,
    // not a tiny rise left by rounding.
    if (d.ripple > 0.0f) {
      ASSERT_TRUE(figures.peak_db.has_value()) << "qtc " << c.qtc;
      EXPECT_EQ(printed(*figures.peak_db, 3), chain_printed(d.ripple, 3)) << "qtc " << c.qtc;
    } else {
      EXPECT_FALSE(figures.peak_db.has_value()) << "qtc " << c.qtc;
    }
  }
  // With qtc 1 the peak lies at sqrt(2) times fc and the half-power point at about 0.786 fc: an fc
  // near 79.37 Hz gives 112.24 Hz and 62.39 Hz.
  const closed_box_design d = closed_box_for_qtc(0.35f, 3.0f, 25.0f, 1.0f, false);
  EXPECT_EQ(curve_line(1, read_curve(model_of(d))),
            "# design 1 curve: -3 dB at 62.39 Hz, peak 1.249 dB at 112.24 Hz\n");
  // At fc the level is 20 log10(qtc), and 20 log10(0.7071) is about -3.01 dB.
  const closed_box_design flat = closed_box_for_qtc(0.35f, 3.0f, 25.0f, 0.7071f, false);
  EXPECT_EQ(printed(evaluate(model_of(flat), static_cast<double>(flat.fc)).level_db, 2), "-3.01");
}

// Rows run from the last grid point at or below `from` to the first at or above `to`.
TEST(grid, rows_cover_the_range_on_the_fixed_points) {
  // For 20 Hz at 3 points per octave, 3 * log2(0.02) is -16.93, so the first row is -17; for 200
  // Hz, -6.97 goes up to -6. The last case tries extreme exponents at 1000 points per octave,
  // where an index one off is easiest to get.
  const struct {
    double from, to;
    int per_octave;
    long long first, last;
  } cases[] = {
      {1000.0, 2000.0, 24, 0, 24},  // both ends on the grid
      {999.0, 2001.0, 24, -1, 25},  // both just outside
      {500.0, 1000.0, 1, -1, 0},
      {20.0, 200.0, 3, -17, -6},  // 19.7 Hz and 250 Hz
      {1e-40, 3.4e38, 1000, -142843, 118034},
  };
  for (const auto& c : cases) {
    const grid_range r = grid_for(c.from, c.to, c.per_octave);
    EXPECT_EQ(r.first, c.first) << c.from;
    EXPECT_EQ(r.last, c.last) << c.to;
    // Bracketing each end from both sides shows that no tighter row would do, judged by the same
    // computed frequencies that the rows print.
    EXPECT_LE(grid_frequency(r.first, c.per_octave), c.from);
    EXPECT_GT(grid_frequency(r.first + 1, c.per_octave), c.from);
    EXPECT_GE(grid_frequency(r.last, c.per_octave), c.to);
    EXPECT_LT(grid_frequency(r.last - 1, c.per_octave), c.to);
  }
}

TEST(append_fixed, rounds_to_fixed_digits_and_drops_the_sign_of_zero) {
  // -0.0004 scales to -0.4 and prints as zero, so its sign goes; -0.0006 rounds to one thousandth
  // and keeps it. 1e20 is past the 2^40 limit of the quick path.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {62.394, 2, "62.39"},
      {-0.0004, 3, "0.000"},
      {-0.0006, 3, "-0.001"},
      {-0.0, 2, "0.00"},
      {1e20, 1, "100000000000000000000.0"},
      {179.999, 2, "180.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(c.value, c.decimals), c.text) << c.value;
}

// The quick path for short numbers gives the digits of the general conversion: values near
// a rounding half, tiny and large ones, and a spread of ordinary ones.
TEST(append_fixed, agrees_with_the_general_conversion) {
  // 0.125 and 0.375 are exact ties at two decimals, and the two values around 1099511627776 lie on
  // either side of 2^40, where the quick path ends.
  std::vector<double> values = {0.0005,          0.0015,         2.675,  1.005,
                                0.125,           0.375,          1e-300, 1099511627775.9,
                                1099511627776.4, 999999999.9995, -0.0005};
  // A fixed seed makes a failure repeatable; the unsigned product wraps by definition.
  std::uint64_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    // The exponent runs from -12 to 35, so magnitudes reach 2^34. With four decimals the largest
    // scale past 2^40, and both paths get used.
    values.push_back((unit - 0.5) * std::exp2(static_cast<double>(i % 48) - 12.0));
  }
  for (const double v : values) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      char text[400];
      const auto end =
          std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
      std::string expected(text, end);
      // to_chars keeps the sign of a negative value that rounds to zero, as in "-0.00";
      // append_fixed drops it, so the expectation must too.
      if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
        expected.erase(0, 1);
      }
      ASSERT_EQ(printed(v, decimals), expected) << v << " with " << decimals;
    }
  }
}

TEST(table, writes_a_header_and_one_row_per_grid_point) {
  // One point per octave gives two rows, k = 0 and 1. Each model meets its own fc in one of them,
  // where the phase is 90 degrees and the level 20 log10 of its Q: -3.010 dB and 0.000 dB.
  const high_pass models[] = {closed_box_model(1000.0, std::sqrt(0.5)),
                              closed_box_model(2000.0, 1.0)};
  string_sink out;
  write_table(grid_for(1000.0, 2000.0, 1), models, out);
  EXPECT_EQ(out.text,
            "frequency_hz,level_db_1,phase_deg_1,group_delay_ms_1,level_db_2,phase_deg_2,"
            "group_delay_ms_2\n"
            "1000.000,-3.010,90.00,0.225,-11.139,146.31,0.122\n"
            "2000.000,-0.263,43.31,0.066,0.000,90.00,0.159\n");
}

TEST(table, finds_the_first_value_that_is_not_finite) {
  high_pass broken = closed_box_model(100.0, 0.7);
  broken.d[1] = std::numeric_limits<double>::infinity();
  const high_pass models[] = {closed_box_model(100.0, 0.7), broken};
  const auto fault = find_non_finite(grid_for(10.0, 1000.0, 4), models);
  ASSERT_TRUE(fault.has_value());
  // The index counts from 0: the broken model stands second, behind a good one that must not be
  // blamed.
  EXPECT_EQ(fault->model, 1u);
  const high_pass good[] = {closed_box_model(100.0, 0.7)};
  EXPECT_FALSE(find_non_finite(grid_for(10.0, 1000.0, 4), good).has_value());
}

}  // namespace
}  // namespace ovantic
