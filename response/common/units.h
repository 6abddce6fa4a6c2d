// The units that the companion reads and writes quantities in: each unit's symbol, what it
// measures and its size in SI (m³, m², m, H), where the engine works.
#ifndef OVANTIC_RESPONSE_COMMON_UNITS_H_
#define OVANTIC_RESPONSE_COMMON_UNITS_H_

#include <array>
#include <span>
#include <string_view>

namespace ovantic {

// What a quantity measures. A plain quantity (a Q value, hertz, ohms, watts, volts, m/s,
// percent) has a single unit and is written as a bare number.
enum class dimension {
  plain,
  volume,
  area,
  length,
  inductance,
  frequency,
  resistance,
  power,
  voltage,
  speed,
  fraction,
};

// The units that quantities are written in; `none` is the unit of every plain quantity.
enum class unit {
  none,
  litre,
  cubic_foot,
  cubic_metre,
  square_centimetre,
  square_inch,
  square_metre,
  millimetre,
  centimetre,
  inch,
  metre,
  millihenry,
  microhenry,
  hertz,
  ohm,
  watt,
  volt,
  metre_per_second,
  percent,
};

// A unit as it is written (case matters), what it measures and its size in SI units.
struct unit_entry {
  unit id;
  std::string_view symbol;
  dimension measures;
  double si;
  // Other spellings that read as the same unit: "l" for litres, "cm²" as written with the
  // superscript, "cu ft" as the help writes it; empty for none.
  std::array<std::string_view, 2> others = {};
};

// Every unit once, those of a dimension together in the order that messages list them.
std::span<const unit_entry> unit_table();

// The table's entry for `u`.
const unit_entry& entry_of(unit u);

// `value` in unit `u` as SI; a plain quantity is returned as it is.
double to_si(double value, unit u);

// `value` in SI as unit `u`; a plain quantity is returned as it is.
double from_si(double value, unit u);

// The units that bare numbers are read in and figures shown in first: the conversation's
// (cubic feet and inches for volumes and vents, as ovantic takes them) or metric (litres and
// millimetres). Areas in cm², lengths of the build and of Xmax in mm and inductances in mH
// are the same in both.
enum class unit_system { conversation, metric };

// The unit of a bare number, in `system`, of a quantity whose unit is `u` in the
// conversation's.
unit in_system(unit u, unit_system system);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_UNITS_H_
