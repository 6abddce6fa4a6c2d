// The table of responses: one CSV row per grid point with the level, phase and group delay
// of every design, in plain decimal with fixed digits.
#ifndef OVANTIC_RESPONSE_TABLE_H_
#define OVANTIC_RESPONSE_TABLE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acoustics/transfer.h"
#include "response/grid.h"
#include "response/limits_model.h"

namespace ovantic {

class byte_sink;

// Digits after the point in the table's columns; every limit column has three but the
// impedance's phase, which has the phase's two. The frequency has at least three, and more
// where a range's lowest rows would print alike (table_frequency_decimals).
inline constexpr int frequency_decimals = 3;
inline constexpr int level_decimals = 3;
inline constexpr int phase_decimals = 2;
inline constexpr int delay_decimals = 3;
inline constexpr int limit_decimals = 3;

// The digits after the point that keep every row of `range` apart: the lowest two rows
// differ by the smallest step, and a step of at least one unit in the last digit never
// rounds two rows alike.
int table_frequency_decimals(const grid_range& range);

// A design's columns: its number, which names them ("level_db_3"), its response and what
// it can take, where its driver's parameters allow.
struct table_design {
  std::size_t number;
  high_pass model;
  std::optional<design_limits> limits;
};

// Whether the values of every column that `columns` has are finite.
bool limits_finite(const limit_values& values, const limit_columns& columns);

// The first row at which some design's response gives a value that is not finite, with the
// design's number and the row's frequency; nothing when every value is finite. Its limit
// columns are read_limits' to check.
struct table_fault {
  std::size_t number;
  double frequency_hz;
};
std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const table_design> designs);

// "frequency_hz", then of each design "level_db_N", "phase_deg_N" and "group_delay_ms_N"
// and, where it has them, "spl_db_N", "excursion_mm_N", "port_speed_m_s_N",
// "max_spl_db_N", "max_power_w_N", "impedance_ohm_N" and "impedance_phase_deg_N".
std::vector<std::string> table_columns(std::span<const table_design> designs);

enum class table_style {
  csv,   // the header row, then one line a row
  json,  // the rows as JSON arrays ("[f,l,p,d]"), separated by ",\n", without a header
};

// One row per grid point: the frequency, then the level (dB), phase (degrees) and group
// delay (ms) of each design in turn, each with its column's digits.
void write_table(const grid_range& range, std::span<const table_design> designs, table_style style,
                 byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_TABLE_H_
