// Checked floating-point arithmetic for the design formulas.
//
// Three conditions stop the program: an invalid operation, a division by zero and an
// overflow. They are detected by explicit tests at the operation that raises them, so the
// first one in a formula's left-to-right order is the one reported, whatever the compiler,
// optimisation level or run-time checker. Underflow and inexact results pass silently.
#ifndef OVANTIC_SHELL_ARITHMETIC_H_
#define OVANTIC_SHELL_ARITHMETIC_H_

#include <cmath>
#include <cstddef>
#include <string>

#include "shell/byte_stream.h"

namespace ovantic {

enum class fp_condition { invalid_operation, division_by_zero, overflow };

// Thrown at the first armed condition; the program runner turns it into the arithmetic
// stop (arithmetic_stop.h). Nothing between the throw and the runner writes anything.
struct arithmetic_fault {
  fp_condition condition;
};

// A double-precision intermediate value whose operators check each operation. Infinite
// values follow IEEE 754 except where an operation would raise one of the armed conditions.
// An infinity divided by zero stays infinite.
//
// Floats and doubles widen to it implicitly and exactly, so that a formula takes its 32-bit
// quantities and its constants as they are and reads as written.
class real {
 public:
  constexpr real(double value) : value_(value) {}                      // NOLINT: implicit by design
  constexpr real(float value) : value_(static_cast<double>(value)) {}  // NOLINT: as above
  constexpr double value() const { return value_; }

 private:
  double value_;
};

// The operations where the plain result is not finite: these find the condition it stands
// for, if any, and raise it, or yield the infinite result that IEEE 754 gives.
real checked_sum(double x, double y);
real checked_difference(double x, double y);
real checked_product(double x, double y);
real checked_quotient(double x, double y);

// A finite result of + - * / means that no condition arose (a finite value divided by an
// infinite one is 0 and raises none either), so only the others need a closer look.
inline real operator+(real a, real b) {
  const double r = a.value() + b.value();
  return std::isfinite(r) ? real(r) : checked_sum(a.value(), b.value());
}
inline real operator-(real a, real b) {
  const double r = a.value() - b.value();
  return std::isfinite(r) ? real(r) : checked_difference(a.value(), b.value());
}
inline real operator*(real a, real b) {
  const double r = a.value() * b.value();
  return std::isfinite(r) ? real(r) : checked_product(a.value(), b.value());
}
inline real operator/(real a, real b) {
  const double r = a.value() / b.value();
  return std::isfinite(r) ? real(r) : checked_quotient(a.value(), b.value());
}

// Rounds to the nearest 32-bit float. A finite value whose rounded magnitude exceeds the
// 32-bit range raises overflow; an infinite value is kept as it is.
float store(real value);

// The mathematical functions of the formulas. An argument outside a function's domain
// writes "NAME: DOMAIN error" (or "log10: SING error") and a line end to the diagnostic
// sink and yields a fixed substitute; they never stop the program themselves.
double sqrt(double x);
double pow(double x, double y);
double log10(double x);
inline real sqrt(real x) {
  return sqrt(x.value());
}
inline real pow(real x, double y) {
  return pow(x.value(), y);
}
inline real log10(real x) {
  return log10(x.value());
}

// Sends the domain messages of sqrt, pow and log10 to `sink` for as long as it lives;
// outside every scope they go nowhere. Scopes nest, and each gives back the destination it
// found. The arithmetic does no input or output of its own.
//
// This is the one route of those messages. The formulas do not take the sink as a
// parameter: the messages come from deep inside an expression (a pow in the middle of a
// product), and a sink passed through every formula would stand between the reader and the
// formula. Whoever starts a calculation, the program runner (on standard error) or the
// companion, opens a scope.
class diagnostics_scope {
 public:
  explicit diagnostics_scope(byte_sink& sink);
  ~diagnostics_scope();
  diagnostics_scope(const diagnostics_scope&) = delete;
  diagnostics_scope& operator=(const diagnostics_scope&) = delete;

 private:
  byte_sink* previous_;
};

// Collects the domain messages in `text` for as long as it lives, in place of wherever they
// went: for a caller that turns them into a fault of its own.
class diagnostics_capture final : public byte_sink {
 public:
  diagnostics_capture() : scope_(*this) {}
  using byte_sink::write;
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;

 private:
  diagnostics_scope scope_;
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_ARITHMETIC_H_
