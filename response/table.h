// The table of responses: one CSV row per grid point with the level, phase and group delay
// of every design, in plain decimal with fixed digits.
#ifndef OVANTIC_RESPONSE_TABLE_H_
#define OVANTIC_RESPONSE_TABLE_H_

#include <cstddef>
#include <optional>
#include <span>

#include "acoustics/transfer.h"
#include "response/grid.h"

namespace ovantic {

class byte_sink;

// Digits after the point in the table's columns.
inline constexpr int frequency_decimals = 3;
inline constexpr int level_decimals = 3;
inline constexpr int phase_decimals = 2;
inline constexpr int delay_decimals = 3;

// The first row at which some model gives a value that is not finite, with the model's
// index and the row's frequency; nothing when every value is finite.
struct table_fault {
  std::size_t model;
  double frequency_hz;
};
std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const high_pass> models);

// The header row and one row per grid point: the frequency, then level (dB), phase
// (degrees) and group delay (ms) of each model in turn.
void write_table(const grid_range& range, std::span<const high_pass> models, byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_TABLE_H_
