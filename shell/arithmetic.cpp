#include "shell/arithmetic.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

[[noreturn]] void raise(fp_condition condition) {
  throw arithmetic_fault{condition};
}

// A finite result from finite operands that came out infinite has overflowed the double range.
real checked_result(double result, double a, double b) {
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) raise(fp_condition::overflow);
  return result;
}

void check_numbers(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) raise(fp_condition::invalid_operation);
}

// Outside every scope the messages go nowhere: whoever runs a calculation opens one.
null_sink nowhere;
// Changed only by diagnostics_scope.
byte_sink* diagnostics = &nowhere;

void diagnose(std::string_view text) {
  diagnostics->write(text);
}

// The smallest magnitude that rounds beyond the largest float, to nearest with ties to even:
// halfway between FLT_MAX and 2^128, where the tie goes to 2^128.
constexpr double float_overflow_threshold = 0x1.ffffffp127;

}  // namespace

real checked_sum(double x, double y) {
  check_numbers(x, y);
  if (std::isinf(x) && std::isinf(y) && std::signbit(x) != std::signbit(y)) {
    raise(fp_condition::invalid_operation);
  }
  return checked_result(x + y, x, y);
}

real checked_difference(double x, double y) {
  check_numbers(x, y);
  if (std::isinf(x) && std::isinf(y) && std::signbit(x) == std::signbit(y)) {
    raise(fp_condition::invalid_operation);
  }
  return checked_result(x - y, x, y);
}

real checked_product(double x, double y) {
  check_numbers(x, y);
  if ((x == 0.0 && std::isinf(y)) || (std::isinf(x) && y == 0.0)) {
    raise(fp_condition::invalid_operation);
  }
  return checked_result(x * y, x, y);
}

real checked_quotient(double x, double y) {
  check_numbers(x, y);
  if (y == 0.0) {
    if (x == 0.0) raise(fp_condition::invalid_operation);
    if (std::isfinite(x)) raise(fp_condition::division_by_zero);
    // An infinity divided by zero stays an infinity, as IEEE 754 has it.
  } else if (std::isinf(x) && std::isinf(y)) {
    raise(fp_condition::invalid_operation);
  }
  return checked_result(x / y, x, y);
}

float store(real value) {
  const double x = value.value();
  if (std::isnan(x)) raise(fp_condition::invalid_operation);
  if (std::isinf(x)) return static_cast<float>(x);
  // Tested before the conversion, which is undefined for a value beyond the float range.
  if (std::fabs(x) >= float_overflow_threshold) raise(fp_condition::overflow);
  return static_cast<float>(x);
}

double sqrt(double x) {
  if (x > 0.0) return std::isinf(x) ? DBL_MAX : std::sqrt(x);
  if (x == 0.0) return 0.0;
  diagnose("sqrt: DOMAIN error\n");
  return 0.0;
}

double pow(double x, double y) {
  if (std::isinf(x)) {
    if (x > 0.0) return y > 0.0 ? DBL_MAX : 0.0;
    diagnose("pow: DOMAIN error\n");
    return 0.0;
  }
  if (x == 0.0) {
    if (y > 0.0) return 0.0;
    diagnose("pow: DOMAIN error\n");
    return 0.0;
  }
  if (x < 0.0 && std::trunc(y) != y) {
    diagnose("pow: DOMAIN error\n");
    return 0.0;
  }
  // A result beyond the double range gives the largest double of its sign, without a message.
  const double result = std::pow(x, y);
  if (std::isinf(result)) return std::signbit(result) ? -DBL_MAX : DBL_MAX;
  return result;
}

double log10(double x) {
  if (x > 0.0) return std::isinf(x) ? DBL_MAX : std::log10(x);
  if (x == 0.0) {
    diagnose("log10: SING error\n");
  } else {
    diagnose("log10: DOMAIN error\n");
  }
  return -DBL_MAX;
}

diagnostics_scope::diagnostics_scope(byte_sink& sink) : previous_(diagnostics) {
  diagnostics = &sink;
}

diagnostics_scope::~diagnostics_scope() {
  diagnostics = previous_;
}

}  // namespace ovantic
