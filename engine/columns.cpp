/*
 * Ties each table column to its name stem and unit, works out which columns a design gets, and
 * reads a column's figure from a computed point. The lookups index one compile-time table by the
 * enumerator's value, so the table and the enumeration must keep the same order. A caller takes
 * the list from columns_of, then pairs value_of with column_unit for each figure. Columns whose
 * values are words appear in that list too, but value_of gives NaN for them. Nothing here changes
 * shared state, so calls may come in any order.
 */
#include "engine/columns.h"

#include <limits>

#include "acoustics/units.h"

namespace ovantic {
namespace {

// An entry that omits `unit` keeps 1.0, so its values are printed in the unit they are held in.
struct column_entry {
  column id;
  std::string_view name;
  double unit = 1.0;
};

// Every column once, in the order of the enumeration.
constexpr column_entry entries[] = {
    {column::frequency, "frequency_hz"},
    {column::level, "level_db"},
    {column::phase, "phase_deg"},
    {column::group_delay, "group_delay_ms"},
    {column::spl, "spl_db"},
    {column::excursion, "excursion_mm", metres_per_millimetre},
    {column::vent_speed, "port_speed_m_s"},
    {column::max_spl, "max_spl_db"},
    {column::max_power, "max_power_w"},
    {column::limit, "limit"},
    {column::impedance, "impedance_ohm"},
    {column::impedance_phase, "impedance_phase_deg"},
    {column::eq, "eq_db"},
    {column::spl_eq, "spl_eq_db"},
    {column::phase_eq, "phase_eq_deg"},
    {column::group_delay_eq, "group_delay_eq_ms"},
    {column::excursion_eq, "excursion_eq_mm", metres_per_millimetre},
    {column::vent_speed_eq, "port_speed_eq_m_s"},
    {column::amp_volts_eq, "amp_volts_eq"},
    {column::amp_power_eq, "amp_power_eq_w"},
    {column::max_input_power_eq, "max_input_power_eq_w"},
    {column::flat_max_spl_eq, "flat_max_spl_eq_db"},
    {column::amp_volts_for_target, "amp_volts_for_target"},
    {column::amp_power_for_target, "amp_power_for_target_w"},
    {column::input_volts_for_target, "input_volts_for_target"},
    {column::target_ok, "target_ok"},
};

// Compares each entry's position with its enumerator's value: column::level is 1, so entries[1]
// must be the level's. A new enumerator needs its entry at the same position.
constexpr bool in_enumeration_order() {
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    if (static_cast<std::size_t>(entries[i].id) != i) return false;
  }
  return true;
}
// Two swapped entries stop the build here; otherwise a column would carry another's name and unit.
static_assert(in_enumeration_order());

// The order here is the order columns_of emits. A column added here also needs a case in has(),
// whose default would leave it out.
constexpr column circuit_list[] = {column::spl,       column::excursion,      column::vent_speed,
                                   column::max_spl,   column::max_power,      column::limit,
                                   column::impedance, column::impedance_phase};

}  // namespace

std::string_view column_name(column c) {
  return entries[static_cast<std::size_t>(c)].name;
}

// A value of value_of divided by this is the figure in the named unit: an excursion of 0.005 m
// over 0.001 gives 5 mm.
double column_unit(column c) {
  return entries[static_cast<std::size_t>(c)].unit;
}

// The span views a constant of static storage, so it stays valid for the whole run.
std::span<const column> circuit_columns() {
  return circuit_list;
}

// Columns that share a flag come and go together, such as the maximum level, its power and its
// limit. Any column outside circuit_list answers false, even one that the design has, such as the
// level.
bool has(const limit_columns& columns, column c) {
  switch (c) {
    case column::spl:
      return columns.spl;
    case column::excursion:
      return columns.excursion;
    case column::vent_speed:
      return columns.port;
    case column::max_spl:
    case column::max_power:
    case column::limit:
      return columns.max;
    case column::impedance:
    case column::impedance_phase:
      return columns.impedance;
    default:
      return false;
  }
}

// A design with neither circuit nor chain gets three columns; one with every flag, a chain and a
// wanted level gets 25, all but the frequency.
std::vector<column> columns_of(const design& d) {
  std::vector<column> out = {column::level, column::phase, column::group_delay};
  if (d.circuit) {
    for (const column c : circuit_list) {
      if (has(d.circuit->columns, c)) out.push_back(c);
    }
  }
  // Stands in for the flags of a design without a circuit, so the tests below can read `c` without
  // asking for the circuit again.
  const limit_columns none;
  const limit_columns& c = d.circuit ? d.circuit->columns : none;
  if (d.eq) {
    out.push_back(column::eq);
    if (c.spl) out.push_back(column::spl_eq);
    // These two, like the eq column, need no circuit flag; spl_eq is pushed before them to keep
    // the enumeration's order.
    out.insert(out.end(), {column::phase_eq, column::group_delay_eq});
    if (c.excursion) out.push_back(column::excursion_eq);
    if (c.port) out.push_back(column::vent_speed_eq);
    if (c.spl) out.insert(out.end(), {column::amp_volts_eq, column::amp_power_eq});
    if (c.max) out.insert(out.end(), {column::max_input_power_eq, column::flat_max_spl_eq});
  }
  // Independent of d.eq: a wanted level brings these columns without a chain too, and value_of
  // still reads their figures from the point's eq part.
  if (d.circuit && d.circuit->target_spl && c.max) {
    out.insert(out.end(), {column::amp_volts_for_target, column::amp_power_for_target,
                           column::input_volts_for_target, column::target_ok});
  }
  return out;
}

// Reads the member whether or not columns_of lists the column for the design, and leaves the unit
// unconverted.
double value_of(const design_point& p, column c) {
  switch (c) {
    case column::level:
      return p.response.level_db;
    case column::phase:
      return p.response.phase_deg;
    case column::group_delay:
      return p.response.group_delay_ms;
    case column::spl:
      return p.circuit.spl_db;
    case column::excursion:
      return p.circuit.excursion;
    case column::vent_speed:
      return p.circuit.vent_speed;
    case column::max_spl:
      return p.circuit.max_spl_db;
    case column::max_power:
      return p.circuit.max_power_w;
    case column::impedance:
      return p.circuit.impedance_ohm;
    case column::impedance_phase:
      return p.circuit.impedance_phase_deg;
    case column::eq:
      return p.eq.eq_db;
    case column::spl_eq:
      return p.eq.spl_eq_db;
    case column::phase_eq:
      return p.eq.phase_eq_deg;
    case column::group_delay_eq:
      return p.eq.group_delay_eq_ms;
    case column::excursion_eq:
      return p.eq.excursion_eq;
    case column::vent_speed_eq:
      return p.eq.vent_speed_eq;
    case column::amp_volts_eq:
      return p.eq.amp_volts;
    case column::amp_power_eq:
      return p.eq.amp_power_w;
    case column::max_input_power_eq:
      return p.eq.max_input_power_w;
    case column::flat_max_spl_eq:
      return p.eq.flat_max_spl_db;
    case column::amp_volts_for_target:
      return p.eq.amp_volts_for_target;
    case column::amp_power_for_target:
      return p.eq.amp_power_for_target_w;
    case column::input_volts_for_target:
      return p.eq.input_volts_for_target;
    // Named rather than left to a default, so a compiler that warns of unhandled enumerators can
    // point out a new column without a case.
    case column::frequency:
    case column::limit:
    case column::target_ok:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace ovantic
