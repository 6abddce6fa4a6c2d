#include "response/output/fixed_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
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
      {1e20, 1, "100000000000000000000.0"},
      {179.999, 2, "180.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.value;
}

// The quick path for short numbers gives the digits of the general conversion: values near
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
      ASSERT_EQ(fixed_text(v, decimals), expected) << v << " with " << decimals;
    }
  }
}

}  // namespace
}  // namespace ovantic
