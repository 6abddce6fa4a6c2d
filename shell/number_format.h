// The report conversions: fixed-point numbers ("%3.2f", "%3.3f", "%1.2f") and the name
// field ("%-20s").
//
// A number is printed from its 32-bit value in plain decimal, never in exponent form. The
// exact value is first rounded to 16 significant digits (later digits print as 0), then to
// the last printed digit; both roundings take an exact half away from zero. Every value
// below zero gets a minus sign, even when all its digits print as 0; a negative zero gets
// none. Infinities print as "inf" and "-inf".
#ifndef OVANTIC_SHELL_NUMBER_FORMAT_H_
#define OVANTIC_SHELL_NUMBER_FORMAT_H_

#include <cstddef>
#include <string_view>

namespace ovantic {

// The most digits after the point that the printers support.
inline constexpr int max_decimals = 6;

// Enough for the largest float with max_decimals decimals, its sign and the point.
inline constexpr std::size_t fixed_buffer_size = 64;

// Writes `value` with `decimals` (0 to max_decimals) digits after the point into `out`,
// which holds at least fixed_buffer_size bytes, and yields the length written. With 0
// decimals no point is written: 2.5 prints as 3, -0.25 as -0.
std::size_t format_fixed(float value, int decimals, char* out);

// The same bytes as format_fixed by a slower, general way: the value's exact decimal
// expansion, rounded digit by digit. format_fixed hands it the values that its 64-bit
// arithmetic does not cover; tests hold format_fixed to it.
std::size_t format_fixed_exact(float value, int decimals, char* out);

// The width of the name field; a longer name is written whole.
inline constexpr std::size_t name_field_width = 20;

}  // namespace ovantic

#endif  // OVANTIC_SHELL_NUMBER_FORMAT_H_
