// Quantities with units, as the command line and a driver file write them.
//
// A quantity is a bare number in its default unit ("28") or a number with a unit ("28 L",
// "28L"; blanks between the two allowed). Its value is read in double precision into the
// default unit: a bare number exactly as the conversation reads one before it rounds to
// 32 bits, a number with a unit converted through SI.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_QUANTITIES_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_QUANTITIES_H_

#include <string_view>

#include "response/common/units.h"

namespace ovantic {

// `text` without the plus sign in front of its number, which every number option takes as
// the conversation does: "+5" is "5", while "+", "++5" and "+-5" keep theirs and so are no
// number.
std::string_view without_plus_sign(std::string_view text);

// Whether a quantity's text may be a bare number or must name a unit.
enum class unit_rule { optional, required };

// The value of `text` in `default_unit`, whose dimension gives the units that `text` may
// name; a bare number is in that unit's counterpart in `system`; `rule` matters only where
// there are units to name. Throws a usage error that names
// `option` and quotes the text when the text is not a number, names no unit of that
// dimension, or gives a value that is not finite, that is zero or below (not above zero), or
// that in the default unit overflows a 32-bit float or rounds to a float zero (out of range).
double parse_measure(std::string_view option, std::string_view text, unit default_unit,
                     unit_rule rule = unit_rule::optional,
                     unit_system system = unit_system::conversation);

// The same for a quantity where zero means none (no inductance, no wall, no bracing): an
// exact zero, with a unit of its dimension or none, is 0; below zero is a usage error that
// says so.
double parse_measure_or_zero(std::string_view option, std::string_view text, unit default_unit,
                             unit_rule rule = unit_rule::optional,
                             unit_system system = unit_system::conversation);

// Whether `text`, a quantity that parse_measure accepts, is a bare number, without a unit.
bool is_bare_number(std::string_view text);

// The unit that `text`, a quantity that parse_measure accepts in `default_unit`, is written
// in: the unit it names, or for a bare number `default_unit`'s counterpart in `system`.
unit written_unit_of(std::string_view option, std::string_view text, unit default_unit,
                     unit_system system = unit_system::conversation);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_QUANTITIES_H_
