// Numbers as the companion writes them: plain decimal with fixed digits after the point,
// independent of the locale.
#ifndef OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_
#define OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_

#include <string>

namespace ovantic {

// Appends `value` with `decimals` digits after the point, correctly rounded; a value that
// prints as zero has no sign. What the physics works out, in the table and its figures.
void append_fixed(std::string& out, double value, int decimals);
// The same as a text of its own.
std::string fixed_text(double value, int decimals);

// A frequency in a figure or a message: two decimals, or below 1 Hz the four significant
// digits that two decimals would hide ("0.001", "2.5e-07").
std::string frequency_figure(double hz);

// A 32-bit quantity of the conversation as its reports print it ("%3.2f" and its kin).
std::string conversation_fixed(float value, int decimals);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_FIXED_TEXT_H_
