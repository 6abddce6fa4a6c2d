// The values of the companion's options, read from their text.
//
// Every number is read in full and locale-independently, and held as the 32-bit value that
// the conversation would hold for the same typed text. A value that is wrong gets a usage
// error that names the option and quotes the text.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_OPTION_VALUES_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_OPTION_VALUES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "response/common/quoting.h"
#include "response/common/units.h"

namespace ovantic {

// The value of a number option: `text` correctly rounded to double and then to the nearest
// 32-bit float, as the conversation reads a typed number. Throws a usage error naming
// `option` and the text when the text is not a number, not finite, beyond the 32-bit range
// or not above zero.
float parse_quantity(std::string_view option, std::string_view text);
// The items of a list option's `text`, split at its commas. An empty text or an empty item
// is a usage error that says which item.
std::vector<std::string_view> split_list(std::string_view option, std::string_view text);
// The values of a list option: `text` split at its commas, each item read as by
// parse_quantity. An empty text or an empty item is a usage error that says which item.
// A bare number is in `default_unit`, which also gives the units an item may name.
std::vector<float> parse_list(std::string_view option, std::string_view text,
                              unit default_unit = unit::none);
// A whole number from `low` to `high`, with a plus sign or not; a usage error names `option`
// and says whether the text is not a whole number or out of those bounds.
int parse_count(std::string_view option, std::string_view text, int low, int high);
// A whole number from 1 to 1000.
int parse_points_per_octave(std::string_view text);
}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_OPTION_VALUES_H_
