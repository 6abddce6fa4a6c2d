#include "response/common/quoting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ovantic {
namespace {

// A message's numbers in the style of every figure: plain decimals from 1e-4 up to 1e15, and
// beyond them four significant digits in exponent form, whichever function writes them.
TEST(message_numbers, are_plain_between_1e_4_and_1e15_and_in_exponent_form_beyond) {
  const float largest = std::numeric_limits<float>::max();
  const auto wide = static_cast<double>(largest);
  EXPECT_EQ(shortest(largest), "3.403e+38");
  EXPECT_EQ(significant(wide, 6), "3.403e+38");
  EXPECT_EQ(bound_text(wide, bound_side::upper), "3.402e+38");  // rounded down, inward
  EXPECT_EQ(shortest(1e-45f), "1.401e-45");
  EXPECT_EQ(shortest(0.00009999), "9.999e-05");
  const struct {
    double value;
    const char* shortest;
    const char* significant;  // to 3 digits
  } cases[] = {
      {0.384146, "0.384146", "0.384"},
      {0.0001, "0.0001", "0.0001"},
      {123456789.0, "123456789", "123456789"},  // the whole part in full
      {99999999999999.5, "99999999999999.5", "100000000000000"},
      {1e15, "1.000e+15", "1.000e+15"},
      {-2.5, "-2.5", "-2.5"},
      {0.99996, "0.99996", "1"},
      {-0.0, "0", "0"},
      {0.0, "0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortest(c.value), c.shortest) << c.value;
    EXPECT_EQ(significant(c.value, 3), c.significant) << c.value;
  }
}

}  // namespace
}  // namespace ovantic
