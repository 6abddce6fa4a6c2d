/*
 * Keeps one constant table of units and converts quantities through it. A value enters SI by
 * multiplication with its unit's size and leaves by division. Lookups use the enumerator as an
 * index, so the table must follow the order of the enumeration, which is checked when the code is
 * compiled.
 */
#include "response/common/units.h"

#include <array>
#include <cstddef>

#include "acoustics/units.h"

namespace ovantic {
namespace {

// The sizes are the physics' own factors.
constexpr std::array<unit_entry, 19> units = {{
    {unit::none, "", dimension::plain, 1.0},
    {unit::litre, "L", dimension::volume, cubic_metres_per_litre, {"l"}},
    {unit::cubic_foot,
     "ft3",
     dimension::volume,
     cubic_metres_per_cubic_foot,
     {"ft\u00b3", "cu ft"}},
    {unit::cubic_metre, "m3", dimension::volume, 1.0, {"m\u00b3"}},
    {unit::square_centimetre,
     "cm2",
     dimension::area,
     square_metres_per_square_centimetre,
     {"cm\u00b2"}},
    {unit::square_inch, "in2", dimension::area, square_metres_per_square_inch, {"in\u00b2"}},
    {unit::square_metre, "m2", dimension::area, 1.0, {"m\u00b2"}},
    {unit::millimetre, "mm", dimension::length, metres_per_millimetre},
    {unit::centimetre, "cm", dimension::length, metres_per_centimetre},
    {unit::inch, "in", dimension::length, metres_per_inch, {"inch", "inches"}},
    {unit::metre, "m", dimension::length, 1.0},
    {unit::millihenry, "mH", dimension::inductance, henries_per_millihenry},
    {unit::microhenry, "uH", dimension::inductance, henries_per_microhenry, {"\u00b5H"}},
    {unit::hertz, "Hz", dimension::frequency, 1.0},
    {unit::ohm, "ohm", dimension::resistance, 1.0, {"ohms", "\u03a9"}},
    {unit::watt, "W", dimension::power, 1.0},
    {unit::volt, "V", dimension::voltage, 1.0},
    {unit::metre_per_second, "m/s", dimension::speed, 1.0},
    {unit::percent, "%", dimension::fraction, 1.0},
}};

// entry_of indexes the table by the enumerator's value.
constexpr bool in_enumeration_order() {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (static_cast<std::size_t>(units[i].id) != i) return false;
  }
  return true;
}
// A row out of place stops the build. So does a row missing at the end, since the empty entry left
// there has the id `none`, which is 0.
static_assert(in_enumeration_order());

}  // namespace

std::span<const unit_entry> unit_table() {
  return units;
}

const unit_entry& entry_of(unit u) {
  // An enumerator past the table's end throws std::out_of_range.
  return units.at(static_cast<std::size_t>(u));
}

double to_si(double value, unit u) {
  // Percent has size 1.0, so 5 % stays 5 and does not become 0.05.
  return u == unit::none ? value : value * entry_of(u).si;
}

double from_si(double value, unit u) {
  return u == unit::none ? value : value / entry_of(u).si;
}

unit in_system(unit u, unit_system system) {
  // Only the unit is exchanged, never a number: a bare 2 meant in cubic feet is read as 2 litres
  // under the metric system, not converted to 56.6.
  if (system == unit_system::conversation) return u;
  switch (u) {
    case unit::cubic_foot:
      return unit::litre;
    case unit::inch:
      return unit::millimetre;
    case unit::square_inch:
      return unit::square_centimetre;
    // Units without a metric counterpart above, such as cubic metres or hertz, are the same in
    // both systems.
    default:
      return u;
  }
}

}  // namespace ovantic
