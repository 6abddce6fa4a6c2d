#include "response/response_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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

std::string chain_printed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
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
    const closed_box_design d = closed_box_for_qtc(c.qts, c.vas, c.fs, c.qtc, c.filled);
    const curve_figures figures = read_curve(model_of(d));
    ASSERT_TRUE(figures.minus_3db_hz.has_value()) << "qtc " << c.qtc;
    EXPECT_EQ(printed(*figures.minus_3db_hz, 2), chain_printed(d.f3, 2)) << "qtc " << c.qtc;
    if (d.ripple > 0.0f) {
      ASSERT_TRUE(figures.peak_db.has_value()) << "qtc " << c.qtc;
      EXPECT_EQ(printed(*figures.peak_db, 3), chain_printed(d.ripple, 3)) << "qtc " << c.qtc;
    } else {
      EXPECT_FALSE(figures.peak_db.has_value()) << "qtc " << c.qtc;
    }
  }
  const closed_box_design d = closed_box_for_qtc(0.35f, 3.0f, 25.0f, 1.0f, false);
  EXPECT_EQ(curve_line(1, read_curve(model_of(d))),
            "# design 1 curve: -3 dB at 62.39 Hz, peak 1.249 dB at 112.24 Hz\n");
  const closed_box_design flat = closed_box_for_qtc(0.35f, 3.0f, 25.0f, 0.7071f, false);
  EXPECT_EQ(printed(evaluate(model_of(flat), static_cast<double>(flat.fc)).level_db, 2), "-3.01");
}

// Rows run from the last grid point at or below `from` to the first at or above `to`.
TEST(grid, rows_cover_the_range_on_the_fixed_points) {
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
    EXPECT_LE(grid_frequency(r.first, c.per_octave), c.from);
    EXPECT_GT(grid_frequency(r.first + 1, c.per_octave), c.from);
    EXPECT_GE(grid_frequency(r.last, c.per_octave), c.to);
    EXPECT_LT(grid_frequency(r.last - 1, c.per_octave), c.to);
  }
}

TEST(append_fixed, rounds_to_fixed_digits_and_drops_the_sign_of_zero) {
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

// Worked by hand: at x = f / fc, |H| = x^2 / |1 - x^2 + j x / qtc|, phase 180 - arg of the
// denominator, delay Re(D'/D) / (2 pi fc).
TEST(table, writes_a_header_and_one_row_per_grid_point) {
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
  EXPECT_EQ(fault->model, 1u);
  const high_pass good[] = {closed_box_model(100.0, 0.7)};
  EXPECT_FALSE(find_non_finite(grid_for(10.0, 1000.0, 4), good).has_value());
}

}  // namespace
}  // namespace ovantic
