// Texts and paths shown in a message, so that the message stays one line whatever they hold.
#ifndef OVANTIC_RESPONSE_COMMON_QUOTING_H_
#define OVANTIC_RESPONSE_COMMON_QUOTING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace ovantic {

// `text` for a message: non-printing bytes as \xHH, cut short after `longest` bytes ("...").
std::string printable(std::string_view text, std::size_t longest);
// `text` quoted for a message: non-printing bytes as \xHH, a long text cut short.
std::string quoted(std::string_view text);
// Every number the companion writes is in one style: plain decimals from 1e-4 up to 1e15,
// and beyond them (not zero, but smaller, or larger) four significant digits in exponent
// form ("3.403e+38"), which fixed decimals would hide or spell out in dozens of digits. A
// value that prints as zero has no sign.
bool beyond_fixed(double value);
// `value` in exponent form with `digits` significant digits ("2.500e-07").
std::string exponent_form(double value, int digits = 4);

// The shortest text that reads back as `value`: a value as typed, or a limit, in a message.
std::string shortest(float value);
std::string shortest(double value);

// A figure worked out, in a message: `digits` significant digits at most ("0.384"), all
// the digits of its whole part ("123457").
std::string significant(double value, int digits);

// A bound in a message, with 4 significant digits, rounded into the range it bounds so that
// what it says stays true: a lower bound up ("above 0.3382" for 0.33816), an upper one down.
enum class bound_side { lower, upper };
std::string bound_text(double value, bound_side side);

// A file's path quoted for a message as by `quoted`, so that the message stays one line, but
// whole up to the length of the longest path the system opens.
std::string quoted_path(std::string_view path);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_QUOTING_H_
