// The table of responses: the fixed logarithmic frequency grid, the range of rows, the
// figures read off each curve, and the CSV text.
//
// The grid has the point 1000 * 2^(k / N) Hz for every integer k, N points per octave, so
// that two tables of the same N share their frequencies whatever their ranges. Numbers are
// written in plain decimal with fixed digits, independent of the locale.
#ifndef OVANTIC_RESPONSE_RESPONSE_TABLE_H_
#define OVANTIC_RESPONSE_RESPONSE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "response/response_model.h"

namespace ovantic {

class byte_sink;

// Digits after the point in the table and in the curve figures.
inline constexpr int frequency_decimals = 3;
inline constexpr int level_decimals = 3;
inline constexpr int phase_decimals = 2;
inline constexpr int delay_decimals = 3;

// 20 log10 of the half-power magnitude, about -3.0103 dB.
double half_power_db();

// Grid point k of a grid with `per_octave` points per octave, in Hz.
double grid_frequency(std::int64_t k, int per_octave);

// The rows first..last of the grid.
struct grid_range {
  std::int64_t first = 0;
  std::int64_t last = 0;
  int per_octave = 24;
  std::int64_t rows() const { return last - first + 1; }
};

// From the last grid point at or below `from` to the first at or above `to`. Requires
// 0 < from < to, both finite, and 1 <= per_octave <= 1000.
grid_range grid_for(double from, double to, int per_octave);

// What a curve shows: where its level first rises to half power on the way up from far
// below f0, and its highest level if that is above 0 dB.
struct curve_figures {
  std::optional<double> minus_3db_hz;
  std::optional<double> peak_db;
  double peak_hz = 0.0;
  // Every level on the way was finite.
  bool finite = true;
};

// Scans the model from 12 octaves below to 12 octaves above its f0 and refines the
// crossing and the peak between the scan points.
curve_figures read_curve(const high_pass& model);

// "# design N curve: -3 dB at F Hz, peak P dB at F Hz\n" (or "no peak").
std::string curve_line(std::size_t number, const curve_figures& figures);

// The first row, counted from 0, at which some model gives a value that is not finite, with
// the model's index; nothing when every value is finite.
struct table_fault {
  std::size_t model;
  double frequency_hz;
};
std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const high_pass> models);

// Appends `value` with `decimals` digits after the point; a value that prints as zero has
// no sign.
void append_fixed(std::string& out, double value, int decimals);

// The header row and one row per grid point: the frequency, then level (dB), phase
// (degrees) and group delay (ms) of each model in turn.
void write_table(const grid_range& range, std::span<const high_pass> models, byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_RESPONSE_TABLE_H_
