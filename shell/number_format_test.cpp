#include "shell/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace ovantic {
namespace {

std::string fixed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

TEST(format_fixed, prints_like_the_reports) {
  static const struct {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125f, 2, "0.13"},  // an exact half goes away from zero
      {-0.125f, 2, "-0.13"},
      {0.375f, 2, "0.38"},
      {2.5f, 2, "2.50"},
      {-1.5f, 2, "-1.50"},
      {1234.5678f, 2, "1234.57"},
      {0.8f, 2, "0.80"},
      {0.5f, 2, "0.50"},
      {0.0f, 2, "0.00"},
      {0.0f, 3, "0.000"},
      {-0.0f, 2, "0.00"},  // a negative zero has no sign
      {-0.0f, 3, "0.000"},
      {-0.001f, 2, "-0.00"},  // every value below zero has one
      {-1e-30f, 3, "-0.000"},
      {-std::numeric_limits<float>::denorm_min(), 2, "-0.00"},
      {0.0049999f, 2, "0.00"},
      {0.995f, 2, "1.00"},    // held as 0.99500000476...
      {0.9995f, 3, "0.999"},  // held as 0.99949997663...
      {9.995f, 2, "9.99"},
      {99.999f, 2, "100.00"},
      {1.249387f, 3, "1.249"},
      {79.37254f, 2, "79.37"},
      {-4285.714f, 2, "-4285.71"},
      {16777216.0f, 2, "16777216.00"},
      {1e16f, 2, "10000000272564220.00"},  // held as 10000000272564224: 16 digits
      {2e20f, 2, "200000004008175500000.00"},
      {FLT_MAX, 2, "340282346638528900000000000000000000000.00"},
      {-FLT_MAX, 3, "-340282346638528900000000000000000000000.000"},
      {std::numeric_limits<float>::infinity(), 2, "inf"},
      {-std::numeric_limits<float>::infinity(), 3, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace ovantic
