// The numbers of the JSON documents: each the very number that the text prints, so that a
// document holds what the lines and the table show.
#ifndef OVANTIC_RESPONSE_OUTPUT_JSON_NUMBERS_H_
#define OVANTIC_RESPONSE_OUTPUT_JSON_NUMBERS_H_

#include <charconv>
#include <string_view>

#include "response/output/fixed_text.h"
#include "shell/float_chars.h"

namespace ovantic {

// The number that `text` prints.
inline double number_of(std::string_view text) {
  double value = 0.0;
  float_from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// `value` as the text prints it with `decimals` digits after the point.
inline double rounded(double value, int decimals) {
  return number_of(fixed_text(value, decimals));
}

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_JSON_NUMBERS_H_
