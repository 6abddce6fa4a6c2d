/*
 * Checks the arithmetic at its edges: which operand pairs raise a condition, where `store` starts
 * to overflow, and what sqrt, pow and log10 yield and report for arguments outside their domain.
 * The first and last tests run through tables of cases, and each failure prints the call
 * concerned. Conditions are observed by catching the thrown fault, messages by a sink opened for
 * one case at a time.
 */
#include "shell/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The condition that evaluating `f` raises, or nothing.
template <typename F>
std::optional<fp_condition> raised(F f) {
  // Only arithmetic_fault is caught; the value of `f` is dropped, so a test of a result needs its
  // own check.
  try {
    f();
  } catch (const arithmetic_fault& fault) {
    return fault.condition;
  }
  return std::nullopt;
}

// Infinite operands matter as much as finite ones here: DBL_MAX / 0.5 overflows because both
// operands are finite, while inf / 2 gives the same infinity and raises nothing.
TEST(checked_arithmetic, raises_the_armed_conditions_and_nothing_else) {
  using enum fp_condition;
  // clang-format off
  static const struct {
    char op;
    double a, b;
    // nullopt means that the operation must finish without a fault.
    std::optional<fp_condition> condition;
  } cases[] = {
      {'/', 0.0, 0.0, invalid_operation},
      {'/', -0.0, 0.0, invalid_operation},
      {'/', 1.0, 0.0, division_by_zero},
      {'/', -1.0, -0.0, division_by_zero},
      {'/', 1e-300, 0.0, division_by_zero},
      {'/', inf, inf, invalid_operation},
      {'/', inf, 0.0, std::nullopt},  // stays infinite
      {'/', inf, 2.0, std::nullopt},
      {'/', 2.0, inf, std::nullopt},
      {'/', DBL_MAX, 0.5, overflow},
      {'/', 1e-300, 1e300, std::nullopt},  // underflow passes
      {'*', 0.0, inf, invalid_operation},
      {'*', -inf, 0.0, invalid_operation},
      {'*', inf, -2.0, std::nullopt},
      {'*', -2.0, inf, std::nullopt},
      {'*', 1e200, 1e200, overflow},
      {'*', 1e-200, 1e-200, std::nullopt},
      {'+', inf, -inf, invalid_operation},
      {'+', inf, inf, std::nullopt},
      {'+', 1.0, inf, std::nullopt},
      {'+', -inf, DBL_MAX, std::nullopt},
      {'+', DBL_MAX, DBL_MAX, overflow},
      {'-', inf, inf, invalid_operation},
      {'-', -inf, inf, std::nullopt},
      {'-', 1.0, inf, std::nullopt},
      {'-', inf, -DBL_MAX, std::nullopt},
      {'-', -DBL_MAX, DBL_MAX, overflow},
      {'+', std::nan(""), 1.0, invalid_operation},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The conversion to real selects the checked operators; on plain doubles the built-in ones
    // would run and raise nothing.
    const real a = c.a, b = c.b;
    // clang-format off
    const auto got = raised([&] {
      switch (c.op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default: return a / b;
      }
    });
    // clang-format on
    EXPECT_EQ(got, c.condition) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

// Exact comparison is sound here, as -2 is a double and the quotient has no rounding.
TEST(checked_arithmetic, division_results_are_exact) {
  EXPECT_EQ((real(1.0) / real(-0.5)).value(), -2.0);
  // The plain quotient is not finite, so checked_quotient decides: its zero-divisor branch raises
  // nothing for an infinite dividend, and the sign of -0.0 carries into the result.
  EXPECT_EQ((real(inf) / real(-0.0)).value(), -inf);
}

TEST(store, overflows_only_beyond_the_float_range) {
  const double halfway = 0x1.ffffffp127;  // between FLT_MAX and 2^128: ties go up
  EXPECT_EQ(store(FLT_MAX), FLT_MAX);
  // The largest double below the halfway point still rounds down to FLT_MAX, so this line and the
  // overflow at `halfway` pin the threshold to a single double.
  EXPECT_EQ(store(std::nextafter(halfway, 0.0)), FLT_MAX);
  EXPECT_EQ(store(-std::nextafter(halfway, 0.0)), -FLT_MAX);
  EXPECT_EQ(raised([&] { return store(halfway); }), fp_condition::overflow);
  // The limit applies to the magnitude, so a negative value beyond it overflows too.
  EXPECT_EQ(raised([&] { return store(-1e39); }), fp_condition::overflow);
  EXPECT_EQ(raised([&] { return store(DBL_MAX); }), fp_condition::overflow);
  EXPECT_EQ(store(inf), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store(-inf), -std::numeric_limits<float>::infinity());
  // Far below the smallest subnormal float, about 1.4e-45, so it rounds to zero.
  EXPECT_EQ(store(1e-50), 0.0f);  // underflow passes
  EXPECT_EQ(store(0.1), 0.1f);
}

// Each case fixes both the result and the exact message. pow(1e300, 2.87) would be about 1e861,
// beyond the double range, and so yields DBL_MAX without a message, whereas pow(0, -1.4) is a
// domain error and yields 0.
TEST(math_functions, answer_every_argument_with_a_result_or_a_message) {
  static const struct {
    const char* call;
    // One signature serves all three functions, so the lambdas for sqrt and log10 ignore their
    // second argument.
    double (*f)(double, double);
    double x, y;
    double result;
    const char* message;
  } cases[] = {
      {"sqrt", [](double x, double) { return sqrt(x); }, 4.0, 0, 2.0, ""},
      {"sqrt", [](double x, double) { return sqrt(x); }, 0.0, 0, 0.0, ""},
      {"sqrt", [](double x, double) { return sqrt(x); }, -1.0, 0, 0.0, "sqrt: DOMAIN error\n"},
      {"sqrt", [](double x, double) { return sqrt(x); }, -inf, 0, 0.0, "sqrt: DOMAIN error\n"},
      {"sqrt", [](double x, double) { return sqrt(x); }, inf, 0, DBL_MAX, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, 2.0, 3.0, 8.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, 1e300, 2.87, DBL_MAX, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, 1e-300, 2.87, 0.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, -2.0, 3.0, -8.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, -2.0, 2.0, 4.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, -2.0, 0.35, 0.0, "pow: DOMAIN error\n"},
      {"pow", [](double x, double y) { return pow(x, y); }, 0.0, 0.35, 0.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, 0.0, -1.4, 0.0, "pow: DOMAIN error\n"},
      {"pow", [](double x, double y) { return pow(x, y); }, -0.0, -0.9, 0.0, "pow: DOMAIN error\n"},
      {"pow", [](double x, double y) { return pow(x, y); }, inf, 0.32, DBL_MAX, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, inf, -1.4, 0.0, ""},
      {"pow", [](double x, double y) { return pow(x, y); }, -inf, 3.0, 0.0, "pow: DOMAIN error\n"},
      {"log10", [](double x, double) { return log10(x); }, 100.0, 0, 2.0, ""},
      {"log10", [](double x, double) { return log10(x); }, 0.0, 0, -DBL_MAX, "log10: SING error\n"},
      {"log10", [](double x, double) { return log10(x); }, -1.0, 0, -DBL_MAX,
       "log10: DOMAIN error\n"},
      {"log10", [](double x, double) { return log10(x); }, -inf, 0, -DBL_MAX,
       "log10: DOMAIN error\n"},
      {"log10", [](double x, double) { return log10(x); }, inf, 0, DBL_MAX, ""},
  };
  for (const auto& c : cases) {
    // A new sink for each case keeps one case's message out of the next.
    string_sink messages;
    double result = 0.0;
    {
      // The scope covers the call alone; leaving the block restores the earlier destination before
      // the checks.
      const diagnostics_scope scope(messages);
      result = c.f(c.x, c.y);
    }
    EXPECT_EQ(result, c.result) << c.call << '(' << c.x << ", " << c.y << ')';
    // An empty expected message is compared as well, so an unwanted diagnostic fails the case.
    EXPECT_EQ(messages.text, c.message) << c.call << '(' << c.x << ", " << c.y << ')';
  }
}

}  // namespace
}  // namespace ovantic
