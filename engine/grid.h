// The table's frequencies: a fixed logarithmic grid and the range of its rows.
//
// The grid has the point 1000 * 2^(k / N) Hz for every integer k, N points per octave, so
// that two tables of the same N share their frequencies whatever their ranges.
#ifndef OVANTIC_ENGINE_GRID_H_
#define OVANTIC_ENGINE_GRID_H_

#include <cstdint>

namespace ovantic {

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

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_GRID_H_
