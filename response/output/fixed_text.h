// Numbers as the companion writes them: plain decimal with fixed digits after the point,
// independent of the locale.
#ifndef OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_
#define OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_

#include <string>

namespace ovantic {

// Appends `value` with `decimals` digits after the point, correctly rounded; a value that
// prints as zero has no sign. What the physics works out, in the table and its figures.
// A value that fixed decimals would hide or spell out in dozens of digits, not zero but
// below 1e-4 or from 1e15 up, is in exponent form instead, with `exponent_digits`
// significant digits ("3.403e+38", "2.500e-07").
void append_fixed(std::string& out, double value, int decimals, int exponent_digits = 4);
// The same as a text of its own.
std::string fixed_text(double value, int decimals);
// Appends a value of one of the table's columns of figures: with `decimals` digits after the
// point, and from 1e15 up in exponent form, as append_fixed; but a small value keeps the
// column's decimals ("0.000", not "-4.912e-05"), so that values near zero read alike down a
// column and what is rounding's stays out of it.
void append_column_value(std::string& out, double value, int decimals);

// A frequency in a figure or a message: two decimals, as fixed_text gives them.
std::string frequency_figure(double hz);

// A 32-bit quantity of the conversation as its reports print it ("%3.2f" and its kin), a
// value that prints as zero with the sign the reports give it ("-0.00").
std::string conversation_fixed(float value, int decimals);
// The same in the companion's own lines (a legend, a vent's length): the reports' digits,
// but in the style of every other figure: no sign on a value that prints as zero, and
// exponent form beyond fixed decimals' reach (beyond_fixed).
std::string conversation_figure(float value, int decimals);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_
