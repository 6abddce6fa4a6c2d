// The columns of a study's table, each named once: the frequency, then for each design with a
// response its level, phase and group delay, and the circuit columns that its driver's
// parameters allow.
#ifndef OVANTIC_ENGINE_COLUMNS_H_
#define OVANTIC_ENGINE_COLUMNS_H_

#include <span>
#include <string_view>
#include <vector>

#include "engine/design.h"
#include "engine/evaluate.h"

namespace ovantic {

enum class column {
  frequency,
  level,
  phase,
  group_delay,
  spl,
  excursion,
  vent_speed,
  max_spl,
  max_power,
  limit,  // what sets the maximum level: a word, thermal, excursion or vent
  impedance,
  impedance_phase,
  // With a chain ahead of the driver.
  eq,
  spl_eq,
  phase_eq,
  group_delay_eq,
  excursion_eq,
  vent_speed_eq,
  amp_volts_eq,
  amp_power_eq,
  max_input_power_eq,
  flat_max_spl_eq,
  // With a level wanted.
  amp_volts_for_target,
  amp_power_for_target,
  input_volts_for_target,
  target_ok,  // a word: yes or no
};

// A column's name: its stem, which a design's number follows ("level_db" and "_2"), but for
// the frequency's, which stands alone ("frequency_hz"). The name ends in the column's unit.
std::string_view column_name(column c);

// The size of that unit in the unit of value_of: 0.001 for the excursion's millimetres, whose
// values are metres; 1 for the others.
double column_unit(column c);

// The columns that a design with a response has, in the table's order: the level, phase and
// group delay, then its circuit's.
std::vector<column> columns_of(const design& d);

// The circuit columns, in the table's order, and whether `columns` has one.
std::span<const column> circuit_columns();
bool has(const limit_columns& columns, column c);

// The value of column `c` at a point; NaN for the frequency, which the point does not hold,
// and for the limit and target_ok, whose values are words (limit_name of the point's limit,
// yes or no).
double value_of(const design_point& point, column c);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_COLUMNS_H_
