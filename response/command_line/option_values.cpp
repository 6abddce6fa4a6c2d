/*
 * Reads option text into numbers and lists. Measures go through parse_measure and are then stored
 * as floats, a list being split first and read item by item; counts are parsed here as whole
 * numbers within bounds. Bad text ends in a usage error that starts with the option's name.
 */
#include "response/command_line/option_values.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/study.h"
#include "response/command_line/options.h"
#include "response/command_line/quantities.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "response/common/units.h"
#include "shell/arithmetic.h"

namespace ovantic {

float parse_quantity(std::string_view option, std::string_view text) {
  // In the option's own unit, which it may name; a bare number's value, which parse_measure
  // has checked to round to a float above zero.
  const option_spec* found = find_any_option(option);
  // A name that matches no option is no error here: its text is read with no unit.
  return store(parse_measure(option, text, found != nullptr ? found->default_unit : unit::none));
}

std::vector<std::string_view> split_list(std::string_view option, std::string_view text) {
  const std::string name(option);
  if (text.empty()) throw usage_error(name + ": no value given");
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    // min turns npos into the text's end, which ends the loop after the last item. In "1,2," the
    // trailing comma leaves start at the end, so item 3 is empty and refused.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    items.push_back(text.substr(start, comma - start));
    if (items.back().empty()) {
      throw usage_error(name + ": item " + std::to_string(items.size()) + " of " + quoted(text) +
                        " is empty");
    }
    if (comma == text.size()) return items;
    start = comma + 1;
  }
}

std::vector<float> parse_list(std::string_view option, std::string_view text, unit default_unit) {
  std::vector<float> values;
  for (const std::string_view item : split_list(option, text)) {
    values.push_back(store(parse_measure(option, item, default_unit)));
  }
  return values;
}

int parse_count(std::string_view option, std::string_view text, int low, int high) {
  const std::string name(option);
  const std::string_view digits = without_plus_sign(text);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // A bare + leaves no digits and 24.0 stops at the point, so neither is a whole number. Twenty
  // nines are read to the end but overflow, which the next check reports as out of bounds.
  if (error == std::errc::invalid_argument || stop != end || text.empty()) {
    throw usage_error(name + ": " + quoted(text) + " is not a whole number");
  }
  if (error == std::errc::result_out_of_range || value < low || value > high) {
    throw usage_error(name + ": " + quoted(text) + " is not between " + std::to_string(low) +
                      " and " + std::to_string(high));
  }
  return value;
}

int parse_points_per_octave(std::string_view text) {
  return parse_count("--points-per-octave", text, 1, max_points_per_octave);
}

}  // namespace ovantic
