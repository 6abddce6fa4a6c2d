#include "shell/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ovantic {
namespace {

using printer = std::size_t (*)(float, int, char*);

std::string fixed(float value, int decimals, printer print = format_fixed) {
  char text[fixed_buffer_size];
  return {text, print(value, decimals, text)};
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
      // With no decimals there is no point; with up to six, the same two roundings.
      {2.5f, 0, "3"},
      {-2.5f, 0, "-3"},
      {0.4f, 0, "0"},
      {-0.25f, 0, "-0"},
      {-0.0f, 0, "0"},
      {99.5f, 0, "100"},
      {FLT_MAX, 0, "340282346638528900000000000000000000000"},
      {-std::numeric_limits<float>::infinity(), 0, "-inf"},
      {0.25f, 1, "0.3"},
      {0.05f, 1, "0.1"},  // held as 0.0500000007...
      {0.0625f, 4, "0.0625"},
      {0.03125f, 4, "0.0313"},
      {1234.5678f, 5, "1234.56775"},
      {1234.5678f, 6, "1234.567749"},
      {1e-6f, 6, "0.000001"},          // held as 0.00000099999999747...
      {5e-7f, 6, "0.000000"},          // held as 0.00000049999999873...
      {5.0000005e-7f, 6, "0.000001"},  // held as 0.00000050000005558...
      {4.7e-7f, 6, "0.000000"},        // below 2^-21
      {-4.7e-7f, 6, "-0.000000"},
      {1e10f, 6, "10000000000.000000"},
      {1e12f, 6, "999999995904.000000"},
  };
  for (const printer print : {format_fixed, format_fixed_exact}) {
    for (const auto& c : cases) {
      EXPECT_EQ(fixed(c.value, c.decimals, print), c.text)
          << c.value << " with " << c.decimals << (print == format_fixed ? "" : ", exact");
    }
  }
}

}  // namespace
}  // namespace ovantic

namespace ovantic {
namespace {

// The same two roundings done the slow way, on the exact decimal expansion that to_chars
// gives with enough digits (a float has at most 112 significant ones).
std::string reference_fixed(float value, int decimals) {
  const std::string point = decimals > 0 ? "." : "";
  if (value == 0.0f) return "0" + point + std::string(static_cast<std::size_t>(decimals), '0');
  char text[200];
  const double magnitude = std::fabs(static_cast<double>(value));
  const auto end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 120).ptr;
  const std::string s(text, end);
  const std::size_t e_at = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e_at - 2);
  int exponent = std::stoi(s.substr(e_at + 1));  // value = d.ddd * 10^exponent
  // Round to 16 significant digits, half away from zero.
  const auto round_at = [](std::string& d, std::size_t keep) {
    const bool up = d[keep] >= '5';
    for (std::size_t i = keep; i < d.size(); ++i) d[i] = '0';
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
      if (d[i] != '9') {
        ++d[i];
        return false;
      }
      d[i] = '0';
    }
    d.insert(d.begin(), '1');
    return true;
  };
  if (round_at(digits, 16)) ++exponent;
  // Lay out with enough places on both sides, then round at `decimals`.
  std::string whole, fraction;
  if (exponent >= 0) {
    digits.resize(std::max(digits.size(), static_cast<std::size_t>(exponent) + 1), '0');
    whole = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
    fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  fraction.resize(std::max(fraction.size(), static_cast<std::size_t>(decimals) + 1), '0');
  std::string all = whole + fraction;
  const std::size_t keep = whole.size() + static_cast<std::size_t>(decimals);
  std::size_t whole_size = whole.size();
  if (round_at(all, keep)) ++whole_size;
  all.resize(whole_size + static_cast<std::size_t>(decimals));
  const std::string printed = all.substr(0, whole_size) + point + all.substr(whole_size);
  return (std::signbit(value) ? "-" : "") + printed;
}

TEST(format_fixed_exact, agrees_with_the_exact_expansion_over_the_float_range) {
  // Every exponent, with mantissas spread over their range, and values near rounding
  // boundaries of the printed digits.
  uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (int i = 0; i < 200; ++i) {
      const uint32_t bits = (next() & 0x807fffffu) | (exponent << 23);
      const float value = std::bit_cast<float>(bits);
      for (int decimals = 0; decimals <= max_decimals; ++decimals) {
        ASSERT_EQ(fixed(value, decimals, format_fixed_exact), reference_fixed(value, decimals))
            << std::hex << bits << " with " << decimals;
      }
    }
  }
  for (int cents = -50000; cents <= 50000; ++cents) {
    const float value = static_cast<float>(cents) / 1000.0f + 0.0005f;
    ASSERT_EQ(fixed(value, 2, format_fixed_exact), reference_fixed(value, 2)) << value;
    ASSERT_EQ(fixed(value, 3, format_fixed_exact), reference_fixed(value, 3)) << value;
  }
}

// The values where a fast printer is most likely to go wrong, each with both signs.
std::vector<float> hard_values() {
  std::vector<float> values;
  const auto add = [&values](float value) {
    values.push_back(value);
    values.push_back(-value);
  };
  // value and the floats up to `ulps` steps either side of it (finite ones only).
  const auto add_around = [&add](float value, int ulps) {
    const auto bits = std::bit_cast<uint32_t>(std::fabs(value));
    for (int step = -ulps; step <= ulps; ++step) {
      const uint32_t near = bits + static_cast<uint32_t>(step);
      if (near < 0x7f800000u) add(std::bit_cast<float>(near));
    }
  };
  // Every exponent, with the ends of the mantissa range and spread-out mantissas between.
  uint32_t state = 2024;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (uint32_t exponent = 0; exponent <= 255; ++exponent) {
    for (const uint32_t fraction : {0u, 1u, 2u, 0x400000u, 0x7ffffeu, 0x7fffffu}) {
      add(std::bit_cast<float>(exponent << 23 | fraction));
    }
    for (int i = 0; i < 300; ++i) add(std::bit_cast<float>(exponent << 23 | (next() & 0x7fffffu)));
  }
  // A few ulps around the halfway points between printed values at 2 and 3 decimals:
  // densely below 100, then for every magnitude up to where the 64-bit path ends.
  for (const double unit : {0.01, 0.001}) {
    for (int k = 0; k < 20000; ++k) {
      add_around(static_cast<float>((k + 0.5) * unit), 3);
    }
    for (double base = 100.0; base < 1e17; base *= 10.0) {
      for (int i = 0; i < 200; ++i) {
        const double k = std::floor(base * (1.0 + 9.0 * (next() % 100000) / 100000.0) / unit);
        add_around(static_cast<float>((k + 0.5) * unit), 3);
      }
    }
  }
  // Exact halves: the odd multiples of 2^-3 (for 2 decimals) and 2^-4 (for 3), and of
  // 2^-1 to 2^-7 for the other decimals, from the smallest to ones of 24 bits.
  for (int bits = 1; bits <= 7; ++bits) {
    for (uint32_t odd = 1; odd < 1u << 24; odd += 2 * (1 + odd / 2048)) {
      add(std::ldexp(static_cast<float>(odd), -bits));
    }
  }
  // Around the end of the 64-bit path for each number of decimals, around 10^16 printed
  // units (from where the rounding to 16 digits shows), and the largest values.
  for (int decimals = 0; decimals <= max_decimals; ++decimals) {
    add_around(std::ldexp(1.0f, 49 - decimals), 40);
    add_around(static_cast<float>(std::pow(10.0, 16 - decimals)), 40);
  }
  add_around(FLT_MAX, 40);
  add_around(std::numeric_limits<float>::denorm_min(), 5);
  add_around(FLT_MIN, 5);
  add(0.0f);
  add(std::numeric_limits<float>::infinity());
  add(std::numeric_limits<float>::quiet_NaN());
  return values;
}

TEST(format_fixed, prints_the_same_bytes_as_the_exact_printer) {
  const std::vector<float> values = hard_values();
  for (const float value : values) {
    for (int decimals = 0; decimals <= max_decimals; ++decimals) {
      ASSERT_EQ(fixed(value, decimals), fixed(value, decimals, format_fixed_exact))
          << std::hex << std::bit_cast<uint32_t>(value) << " with " << decimals;
    }
  }
}

}  // namespace
}  // namespace ovantic
