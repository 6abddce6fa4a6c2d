/*
 * Holds the portable number printing and reading to the standard library by running both on the
 * same inputs and comparing the outcomes. One list of doubles feeds both tests: the first prints
 * each value in several forms, the second reads back texts made from them, along with handwritten
 * ones. Those texts come from std::to_chars, so a failure in the reading test does not depend on
 * the portable printers. The random part of the list has a fixed seed, which lets a failing value
 * be met again on the next run.
 */
#include "shell/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ovantic {
namespace {

// Turns a conversion's outcome into one comparable string. The converters write no terminating
// null, so the text ends at r.ptr; any failure becomes "(error)", so two failures compare equal
// whatever their codes.
std::string text_of(const char* first, std::to_chars_result r) {
  return r.ec == std::errc() ? std::string(first, static_cast<const char*>(r.ptr)) : "(error)";
}

// Values of every kind: zeros, the extremes, subnormals, powers of two and of ten (where
// the shortest text is hardest), round decimals, and random bit patterns.
std::vector<double> doubles() {
  std::vector<double> out = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.001,
                             100.0,
                             1e21,
                             1e-5,
                             123.456,
                             1e15,
                             1e16,
                             9.5367431640625e-07,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             5e-324,
                             2.2250738585072e-308,
                             HUGE_VAL,
                             -HUGE_VAL,
                             std::nan(""),
                             0.7071067811865476,
                             470e-9};
  // Starts at the smallest subnormal, 2^-1074; exponents below -1022 are subnormal, and the last
  // one reached is 1019.
  for (int e = -1074; e <= 1023; e += 7) out.push_back(std::ldexp(1.0, e));
  for (int e = -300; e <= 300; e += 13) out.push_back(std::pow(10.0, e));
  std::mt19937_64 random(2027);
  for (int i = 0; i < 4000; ++i) {
    // Raw bits spread the values over all binary exponents, so most are huge or tiny, and NaNs can
    // turn up too.
    const double v = bits_as<double>(random());
    out.push_back(v);
    // The shift leaves 53 bits, which a double holds exactly; scaling by 2^-40 puts the value
    // below 2^13 = 8192.
    out.push_back(std::ldexp(static_cast<double>(random() >> 11), -40));  // of ordinary size
  }
  return out;
}

// The portable forms write what the standard library writes, byte for byte.
TEST(portable_chars, write_what_the_standard_library_writes) {
  // The longest text is a negative value near the maximum in fixed form with precision 340: 1 +
  // 309 + 1 + 340 = 651 characters.
  char a[1200], b[1200];
  for (const double v : doubles()) {
    EXPECT_EQ(text_of(a, portable_shortest_chars(a, a + sizeof a, v)),
              text_of(b, std::to_chars(b, b + sizeof b, v)))
        << v;
    for (const auto format : {std::chars_format::fixed, std::chars_format::scientific}) {
      EXPECT_EQ(text_of(a, portable_chars(a, a + sizeof a, v, format)),
                text_of(b, std::to_chars(b, b + sizeof b, v, format)))
          << v;
    }
    // Precision 340 reaches past the first nonzero digit of 5e-324, at place 324, so even the
    // smallest subnormal shows 17 digits instead of rounding to zeros.
    for (const int precision : {0, 1, 2, 3, 11, 17, 340}) {
      for (const auto format :
           {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
        if (format != std::chars_format::fixed && precision > 40) continue;
        EXPECT_EQ(text_of(a, portable_chars(a, a + sizeof a, v, format, precision)),
                  text_of(b, std::to_chars(b, b + sizeof b, v, format, precision)))
            << v << " " << precision;
      }
    }
    // Floats need their own check because their shortest text differs: 0.1f gives 0.1, but the
    // same value held as a double needs 0.10000000149011612.
    const auto f = static_cast<float>(v);
    EXPECT_EQ(text_of(a, portable_shortest_chars(a, a + sizeof a, f)),
              text_of(b, std::to_chars(b, b + sizeof b, f)))
        << f;
    EXPECT_EQ(text_of(a, portable_chars(a, a + sizeof a, f, std::chars_format::fixed)),
              text_of(b, std::to_chars(b, b + sizeof b, f, std::chars_format::fixed)))
        << f;
  }
  // Too small a buffer is refused as the standard library refuses it.
  EXPECT_EQ(portable_shortest_chars(a, a + 2, 123.0).ec, std::errc::value_too_large);
}

// The portable reading reads what the standard library reads, as far as it reads, with the
// same outcome.
TEST(portable_from_chars, reads_what_the_standard_library_reads) {
  // Includes rounding edges: 2e-324 lies below half the smallest subnormal (about 2.47e-324) and
  // 3e-324 above it. Others stop partway, as "1e+" does after the 1.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1",
                                    "1.5",
                                    ".5",
                                    "5.",
                                    "1e5",
                                    "1E5",
                                    "1e+5",
                                    "1e-5",
                                    "1e",
                                    "1e+",
                                    "1.e5",
                                    "1e400",
                                    "-1e400",
                                    "1e-400",
                                    "2e-324",
                                    "3e-324",
                                    "1e-310",
                                    "4.9e-324",
                                    "inf",
                                    "-INF",
                                    "infinity",
                                    "infinit",
                                    "nan",
                                    "NaN",
                                    "-nan",
                                    "nan(123)",
                                    "nan(",
                                    "+1",
                                    " 1",
                                    "",
                                    "-",
                                    ".",
                                    "e5",
                                    "0x10",
                                    "1..2",
                                    "12abc",
                                    "0.1000000000000000055511151231257827",
                                    "1.000000059604644775390625000000001",
                                    "179769313486231580793728971405301e276",
                                    "2.2250738585072011e-308",
                                    "00000000000000000000000000000000000001"};
  char buffer[64];
  for (const double v : doubles()) {
    texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    // 26 significant digits are more than the 17 that identify a double, so this exercises the
    // rounding of long inputs.
    texts.emplace_back(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 25).ptr);
  }
  for (const std::string& t : texts) {
    // Both start from the same value, so a failed read that leaves its output untouched must do so
    // in both.
    double a = -7.0, b = -7.0;
    const auto ra = portable_from_chars(t.data(), t.data() + t.size(), a);
    const auto rb = std::from_chars(t.data(), t.data() + t.size(), b);
    EXPECT_EQ(ra.ec, rb.ec) << t;
    EXPECT_EQ(ra.ptr - t.data(), rb.ptr - t.data()) << t;
    // Comparing bits tells -0 from 0 and lets equal NaNs match, which == on doubles would not.
    EXPECT_EQ(bits_as<std::uint64_t>(a), bits_as<std::uint64_t>(b)) << t;
  }
}

}  // namespace
}  // namespace ovantic
