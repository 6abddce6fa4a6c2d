/*
 * Checks that option texts such as "28 L" become the right double in the default unit, and that
 * refused texts produce the exact message. Expected values come from strtod, from arithmetic on
 * the inch and foot, or from written-out numbers, so the parser is not measured against itself.
 * The tests share only the two length constants and can run in any order. Each walks a table of
 * cases and prints the failing text or unit symbol. Accepted values are compared exactly where no
 * conversion takes place, and mostly within a tight relative bound where one does.
 */
#include "response/command_line/quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "response/command_line/option_values.h"
#include "response/common/response_error.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// Lengths by definition, from which the other units follow.
constexpr double metres_per_inch = 0.0254;
// Stated here and not read from the unit table, so that a wrong size in that table shows up as a
// mismatch.
constexpr double metres_per_foot = 0.3048;

TEST(parse_measure, reads_a_bare_number_as_the_conversation_does_before_rounding) {
  // "+2" needs its sign stripped before from_chars sees it, and "3.4e38" lies just under the
  // largest float. The long 1.00000005960... has 1 + 2^-24 as its nearest double, exactly halfway
  // between two floats, so reading straight to 32 bits could give a different result from rounding
  // the double.
  const char* texts[] = {
      "0.35",
      "25",
      "+2",
      "1e-3",
      ".5",
      "5.",
      "3.4e38",
      "1.000000059604644775390625000000001",
      "0.70710678118654752440084436210484903928483593768847",
  };
  for (const char* t : texts) {
    // strtod is a second, independent reader of the same text (the tests run in the C locale).
    const double expected = std::strtod(t, nullptr);
    EXPECT_EQ(parse_measure("--vas", t, unit::cubic_foot), expected) << t;
    // Naming the default unit must not change a bit: parse_measure skips the trip through SI when
    // the written unit equals the default, and multiplying and dividing by the size could disturb
    // the last digit.
    EXPECT_EQ(parse_measure("--vas", std::string(t) + " ft3", unit::cubic_foot), expected) << t;
    EXPECT_EQ(parse_measure("--qts", t, unit::none), expected) << t;
    // What the caller rounds to is what the option held before units.
    EXPECT_EQ(store(parse_measure("--qts", t, unit::none)), parse_quantity("--qts", t)) << t;
  }
  // A plain quantity has no unit to require.
  EXPECT_EQ(parse_measure("--fs", "32", unit::none, unit_rule::required), 32.0);
}

TEST(parse_measure, converts_a_unit_to_the_default_unit) {
  // A volume in litres is divided by this size: 28 L is 0.028 m³, and 0.028 / 0.028316846592 gives
  // about 0.98881 cubic feet.
  const double cubic_foot = metres_per_foot * metres_per_foot * metres_per_foot;
  const struct {
    const char* text;
    unit default_unit;
    double expected;
  } cases[] = {
      {"28 L", unit::cubic_foot, 0.028 / cubic_foot},
      {"28L", unit::cubic_foot, 0.028 / cubic_foot},
      {"28 \t L", unit::cubic_foot, 0.028 / cubic_foot},
      {"+28 L", unit::cubic_foot, 0.028 / cubic_foot},
      {"1 m3", unit::cubic_foot, 35.314666721488590},  // textbook: 1 m³ = 35.3147 cu ft
      {"0.5 ft3", unit::cubic_foot, 0.5},
      {"34 in2", unit::square_centimetre, 34 * 6.4516},  // 1 in² = 6.4516 cm²
      {"0.022 m2", unit::square_centimetre, 220},
      {"220 cm2", unit::square_centimetre, 220},
      {"0.6 cm", unit::millimetre, 6},
      {"0.25 in", unit::millimetre, 6.35},
      {"0.006 m", unit::millimetre, 6},
      {"7.62 cm", unit::inch, 3},
      {"76.2 mm", unit::inch, 3},
      {"0.0762 m", unit::inch, 3},
      {"3 in", unit::inch, 3},
      {"900 uH", unit::millihenry, 0.9},
      {"0.9 mH", unit::millihenry, 0.9},
      {"1e-3 m3", unit::cubic_metre, 0.001},  // a unit that is the default, written out
      // Litres in lower case, and the superscripts as written on a data sheet.
      {"28 l", unit::cubic_foot, 0.028 / cubic_foot},
      {"0.5 ft\u00b3", unit::cubic_foot, 0.5},
      {"1 m\u00b3", unit::cubic_foot, 35.314666721488590},
      {"220 cm\u00b2", unit::square_centimetre, 220},
      {"34 in\u00b2", unit::square_centimetre, 34 * 6.4516},
      {"0.022 m\u00b2", unit::square_centimetre, 220},
  };
  for (const auto& c : cases) {
    // The option's name goes only into messages, so a made-up "--x" serves for every dimension.
    const double value = parse_measure("--x", c.text, c.default_unit);
    // The bound scales with the expected value, which runs from 0.001 to 220, and leaves room for
    // the few roundings of a conversion through SI.
    EXPECT_NEAR(value, c.expected, 1e-15 * c.expected) << c.text;
  }
}

// In metric units a bare volume is litres and a bare vent millimetres; the others read alike
// in both, and a number with its unit is that unit in both.
TEST(parse_measure, reads_a_bare_number_in_the_systems_unit) {
  const double cubic_foot = metres_per_foot * metres_per_foot * metres_per_foot;
  // A bare 62 in metric is 0.062 m³, about 2.1895 cubic feet. "62 ft3" has the same value in both
  // columns because a named unit is returned before the system is consulted.
  const struct {
    const char* text;
    unit default_unit;
    double conversation, metric;
  } cases[] = {
      {"62", unit::cubic_foot, 62, 0.062 / cubic_foot},
      {"75", unit::inch, 75, 75 / 25.4},
      {"220", unit::square_centimetre, 220, 220},
      {"6", unit::millimetre, 6, 6},
      {"62 ft3", unit::cubic_foot, 62, 62},
      {"2in", unit::inch, 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(parse_measure("--x", c.text, c.default_unit), c.conversation,
                1e-15 * c.conversation)
        << c.text;
    // The rule is spelled out only to reach the system argument behind it; the call above relies
    // on both defaults.
    EXPECT_NEAR(
        parse_measure("--x", c.text, c.default_unit, unit_rule::optional, unit_system::metric),
        c.metric, 1e-15 * c.metric)
        << c.text;
  }
}

TEST(to_si, gives_each_unit_its_size_by_definition) {
  const struct {
    unit u;
    double si;
  } cases[] = {
      {unit::litre, 0.001},
      {unit::cubic_foot, metres_per_foot * metres_per_foot * metres_per_foot},
      {unit::cubic_metre, 1},
      {unit::square_centimetre, 0.0001},
      {unit::square_inch, metres_per_inch * metres_per_inch},
      {unit::square_metre, 1},
      {unit::millimetre, 0.001},
      {unit::centimetre, 0.01},
      {unit::inch, metres_per_inch},
      {unit::metre, 1},
      {unit::millihenry, 0.001},
      {unit::microhenry, 0.000001},
      {unit::hertz, 1},
      {unit::ohm, 1},
      {unit::watt, 1},
      {unit::volt, 1},
      {unit::metre_per_second, 1},
      {unit::percent, 1},
      {unit::none, 1},
  };
  for (const auto& c : cases) {
    // The bound is 1e-15 of one unit while the value is 2.5 units, so the relative error allowed
    // is only 4e-16.
    EXPECT_NEAR(to_si(2.5, c.u), 2.5 * c.si, 1e-15 * c.si) << entry_of(c.u).symbol;
  }
  // A unit added to the table fails here until it has a row above.
  EXPECT_EQ(unit_table().size(), std::size(cases));
}

TEST(parse_measure, names_the_option_the_text_and_the_units_it_takes) {
  // The unit is checked before finiteness and range, so "inf L" is told about its number only
  // because L is a volume. "1e37 m3" is about 3.53e38 cubic feet, above the largest float of about
  // 3.40e38, and "1e-45 uH" is 1e-48 mH, which rounds to a float zero.
  const struct {
    const char* option;
    const char* text;
    unit default_unit;
    unit_rule rule;
    const char* message;
  } cases[] = {
      {"--vas", "28 gal", unit::cubic_foot, unit_rule::optional,
       "--vas: '28 gal' has no unit of volume (L, ft3 or m3)"},
      {"--vas", "28 Ft3", unit::cubic_foot, unit_rule::optional,  // case matters, but for l
       "--vas: '28 Ft3' has no unit of volume (L, ft3 or m3)"},
      {"--vas", "28 mm", unit::cubic_foot, unit_rule::optional,  // a unit of another dimension
       "--vas: '28 mm' has no unit of volume (L, ft3 or m3)"},
      {"--sd", "220 cm", unit::square_centimetre, unit_rule::optional,
       "--sd: '220 cm' has no unit of area (cm2, in2 or m2)"},
      {"--xmax", "6 mm2", unit::millimetre, unit_rule::optional,
       "--xmax: '6 mm2' has no unit of length (mm, cm, in or m)"},
      {"--le", "0.9 H", unit::millihenry, unit_rule::optional,
       "--le: '0.9 H' has no unit of inductance (mH or uH)"},
      {"key 'vas'", "28", unit::cubic_foot, unit_rule::required,
       "key 'vas': '28' has no unit of volume (L, ft3 or m3)"},
      {"--fs", "32 kHz", unit::hertz, unit_rule::optional,
       "--fs: '32 kHz' has no unit of frequency (Hz)"},
      {"--qts", "0.4 Hz", unit::none, unit_rule::optional,  // a unit where none is taken
       "--qts: '0.4 Hz' takes no unit: write the number alone"},
      {"--qts", "0.4 x", unit::none, unit_rule::optional, "--qts: '0.4 x' is not a number"},
      {"--vas", "28 ", unit::cubic_foot, unit_rule::optional, "--vas: '28 ' is not a number"},
      {"--vas", " 28 L", unit::cubic_foot, unit_rule::optional, "--vas: ' 28 L' is not a number"},
      {"--vas", "L", unit::cubic_foot, unit_rule::optional, "--vas: 'L' is not a number"},
      {"--vas", "1,5 L", unit::cubic_foot, unit_rule::optional, "--vas: '1,5 L' is not a number"},
      {"--vas", "28 \x01L", unit::cubic_foot, unit_rule::optional,
       "--vas: '28 \\x01L' is not a number"},
      {"--vas", "inf L", unit::cubic_foot, unit_rule::optional,
       "--vas: 'inf L' is not a finite number"},
      {"--vas", "nan", unit::cubic_foot, unit_rule::optional,
       "--vas: 'nan' is not a finite number"},
      {"--vas", "1e400 L", unit::cubic_foot, unit_rule::optional,
       "--vas: '1e400 L' is out of range"},
      {"--vas", "1e39", unit::cubic_foot, unit_rule::optional, "--vas: '1e39' is out of range"},
      // In range as written, beyond the 32-bit range in cubic feet.
      {"--vas", "1e37 m3", unit::cubic_foot, unit_rule::optional,
       "--vas: '1e37 m3' is out of range"},
      {"--vas", "0 L", unit::cubic_foot, unit_rule::optional, "--vas: '0 L' is not above zero"},
      {"--vas", "-28 L", unit::cubic_foot, unit_rule::optional, "--vas: '-28 L' is not above zero"},
      {"--vas", "-0", unit::cubic_foot, unit_rule::optional, "--vas: '-0' is not above zero"},
      {"--le", "1e-45 uH", unit::millihenry, unit_rule::optional,  // a float zero in mH
       "--le: '1e-45 uH' is out of range"},
  };
  for (const auto& c : cases) {
    try {
      parse_measure(c.option, c.text, c.default_unit, c.rule);
      // Reached only when nothing was thrown; without it a wrongly accepted text would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const response_error& e) {
      EXPECT_EQ(e.status, status_usage);
      // The whole message is compared, so the order of the units listed, the "or" before the last
      // and the escaping of control characters are all fixed by these cases.
      EXPECT_EQ(e.message, c.message);
    }
  }
}

TEST(parse_measure_or_zero, takes_zero_as_none_and_refuses_below_zero) {
  // These are answered before the above-zero check of parse_measure, which would refuse them.
  for (const char* text : {"0", "-0", "+0", "0mH", "0 uH", "0e5"}) {
    EXPECT_EQ(parse_measure_or_zero("--le", text, unit::millihenry), 0.0) << text;
  }
  EXPECT_EQ(parse_measure_or_zero("--le", "500 uH", unit::millihenry), 0.5);
  // "0 Hz" fails because the unit is checked even when the number is zero. "-inf" is not finite,
  // so it skips the below-zero branch and gets its message from parse_measure, as does "1e-50",
  // which is above zero.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"-1", "--le: '-1' is below zero"},
      {"-0.5 mH", "--le: '-0.5 mH' is below zero"},
      {"0 Hz", "--le: '0 Hz' has no unit of inductance (mH or uH)"},  // zero, but no inductance
      {"0x", "--le: '0x' has no unit of inductance (mH or uH)"},
      {"1e-50", "--le: '1e-50' is out of range"},  // above zero still rounds to a float
      {"-inf", "--le: '-inf' is not a finite number"},
  };
  for (const auto& c : cases) {
    try {
      parse_measure_or_zero("--le", c.text, unit::millihenry);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const response_error& e) {
      EXPECT_EQ(e.message, c.message);
    }
  }
}

}  // namespace
}  // namespace ovantic
