// The table: one CSV row per grid point with the frequency and every column of each design
// that has a response, in plain decimal with fixed digits.
#ifndef OVANTIC_RESPONSE_OUTPUT_TABLE_H_
#define OVANTIC_RESPONSE_OUTPUT_TABLE_H_

#include <span>
#include <string>
#include <vector>

#include "engine/columns.h"
#include "engine/design.h"
#include "engine/grid.h"

namespace ovantic {

class byte_sink;

// Digits after the point in the table's columns; every circuit column has three but the
// impedance's phase, which has the phase's two. The frequency has at least three, and more
// where a range's lowest rows would print alike (table_frequency_decimals).
inline constexpr int frequency_decimals = 3;
inline constexpr int level_decimals = 3;
inline constexpr int phase_decimals = 2;
inline constexpr int delay_decimals = 3;
inline constexpr int limit_decimals = 3;

// The digits of column `c` (not the frequency's).
int decimals_of(column c);

// The digits after the point that keep every row of `range` apart: the lowest two rows
// differ by the smallest step, and a step of at least one unit in the last digit never
// rounds two rows alike.
int table_frequency_decimals(const grid_range& range);
// The same for a frequency in exponent form (below 1e-4 Hz, or from 1e15 Hz up): the
// significant digits, four at least, that keep rows a step of the grid apart.
int table_frequency_digits(const grid_range& range);

// "frequency_hz", then the columns of each design by its number ("level_db_3").
std::vector<std::string> table_columns(std::span<const design* const> designs);

enum class table_style {
  csv,   // the header row, then one line a row
  json,  // the rows as JSON arrays ("[f,l,p,d]"), separated by ",\n", without a header
};

// One row per grid point: the frequency, then each design's columns in turn, each with its
// column's digits and in its column's unit. Every design has a response.
void write_table(const grid_range& range, std::span<const design* const> designs, table_style style,
                 byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_TABLE_H_
