#include "response/output/fixed_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ovantic {
namespace {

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
      {179.999, 2, "180.00"},
      // Beyond what fixed decimals show: four significant digits in exponent form.
      {0.0001, 4, "0.0001"},
      {0.0001, 2, "0.00"},
      {0.00009999, 2, "9.999e-05"},
      {-2.5e-7, 2, "-2.500e-07"},
      {999999999999999.0, 0, "999999999999999"},
      {1e15, 2, "1.000e+15"},
      {1e20, 1, "1.000e+20"},
      {-3.4028234663852886e38, 2, "-3.403e+38"},
      {0.0, 2, "0.00"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.value;
}

// A column of the table keeps its decimals for small values, and only the large ones go to
// exponent form.
TEST(append_column_value, keeps_the_columns_decimals_but_for_large_values) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-4.912e-05, "0.000"},         {0.0006, "0.001"},   {1e-300, "0.000"},
      {1e14, "100000000000000.000"}, {1e15, "1.000e+15"}, {-4.39e35, "-4.390e+35"},
  };
  for (const auto& c : cases) {
    std::string text;
    append_column_value(text, c.value, 3);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// The table's quick path for short numbers gives the digits of the general conversion: values near
// a rounding half, tiny and large ones, and a spread of ordinary ones.
TEST(append_fixed, agrees_with_the_general_conversion) {
  std::vector<double> values = {0.0005,          0.0015,         2.675,  1.005,
                                0.125,           0.375,          1e-300, 1099511627775.9,
                                1099511627776.4, 999999999.9995, -0.0005};
  std::uint64_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    values.push_back((unit - 0.5) * std::exp2(static_cast<double>(i % 48) - 12.0));
  }
  for (const double v : values) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      char text[400];
      const auto end =
          std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
      std::string expected(text, end);
      if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
        expected.erase(0, 1);
      }
      std::string got;
      append_column_value(got, v, decimals);
      ASSERT_EQ(got, expected) << v << " with " << decimals;
    }
  }
}

}  // namespace
}  // namespace ovantic
