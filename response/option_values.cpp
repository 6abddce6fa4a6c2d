/*
 * Turns the text of option values into checked numbers and quotes such text for error messages.
 * parse_list splits at commas and passes each item to parse_quantity, so one bad item rejects the
 * whole list. Quoted text goes through printable, which limits its length and escapes bytes that
 * are not printable ASCII.
 */
#include "response/option_values.h"

#include <limits.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "response/response_error.h"
#include "response/units.h"
#include "shell/arithmetic.h"

namespace ovantic {

// `longest` counts bytes read, not characters written: a newline becomes the four characters \x0a.
// Backslashes are not escaped, so the result is for reading, not for turning back into the input.
std::string printable(std::string_view text, std::size_t longest) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    // Unsigned, because a byte above 0x7f could otherwise be negative and index before the hex
    // digits.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      constexpr const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  if (text.size() > longest) out += "...";
  return out;
}

namespace {

std::string quoted_to(std::string_view text, std::size_t longest) {
  std::string out = "'";
  out += printable(text, longest);
  out += '\'';
  return out;
}

}  // namespace

std::string quoted(std::string_view text) {
  return quoted_to(text, 40);
}

std::string quoted_path(std::string_view path) {
  return quoted_to(path, PATH_MAX);
}

float parse_quantity(std::string_view option, std::string_view text) {
  // A bare number's value, which parse_measure has checked to round to a float above zero.
  return store(parse_measure(option, text, unit::none));
}

std::vector<float> parse_list(std::string_view option, std::string_view text) {
  const std::string name(option);
  if (text.empty()) throw usage_error(name + ": no value given");
  std::vector<float> values;
  std::size_t item = 1;
  // A trailing comma leaves `start` at the text's end, where one more, empty part is found: "0.7,"
  // fails at item 2.
  for (std::size_t start = 0;; ++item) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    if (part.empty()) {
      throw usage_error(name + ": item " + std::to_string(item) + " of " + quoted(text) +
                        " is empty");
    }
    values.push_back(parse_quantity(option, part));
    if (comma == text.size()) return values;
    start = comma + 1;
  }
}

int parse_points_per_octave(std::string_view text) {
  const std::string_view digits = without_plus_sign(text);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (error == std::errc::invalid_argument || stop != end || text.empty()) {
    throw usage_error("--points-per-octave: " + quoted(text) + " is not a whole number");
  }
  // An overflow still consumes all its digits, so 99999999999 passes the check above and is
  // refused here.
  if (error == std::errc::result_out_of_range || value < 1 || value > 1000) {
    throw usage_error("--points-per-octave: " + quoted(text) + " is not between 1 and 1000");
  }
  return value;
}

}  // namespace ovantic
