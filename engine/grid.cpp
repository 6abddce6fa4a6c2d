#include "engine/grid.h"

#include <cmath>

namespace ovantic {

double grid_frequency(std::int64_t k, int per_octave) {
  return 1000.0 * std::exp2(static_cast<double>(k) / per_octave);
}

grid_range grid_for(double from, double to, int per_octave) {
  grid_range r;
  r.per_octave = per_octave;
  // The logarithm lands within a step of the answer; the loops settle it on the grid's own
  // values, which are what the rows print.
  r.first = static_cast<std::int64_t>(std::floor(per_octave * std::log2(from / 1000.0)));
  for (int i = 0; i < 4 && grid_frequency(r.first, per_octave) > from; ++i) --r.first;
  for (int i = 0; i < 4 && grid_frequency(r.first + 1, per_octave) <= from; ++i) ++r.first;
  r.last = static_cast<std::int64_t>(std::ceil(per_octave * std::log2(to / 1000.0)));
  for (int i = 0; i < 4 && grid_frequency(r.last, per_octave) < to; ++i) ++r.last;
  for (int i = 0; i < 4 && grid_frequency(r.last - 1, per_octave) >= to; ++i) --r.last;
  return r;
}

}  // namespace ovantic
