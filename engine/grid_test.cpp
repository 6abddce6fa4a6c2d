#include "engine/grid.h"

#include <gtest/gtest.h>

namespace ovantic {
namespace {

// Rows run from the last grid point at or below `from` to the first at or above `to`.
TEST(grid, rows_cover_the_range_on_the_fixed_points) {
  const struct {
    double from, to;
    int per_octave;
    long long first, last;
  } cases[] = {
      {1000.0, 2000.0, 24, 0, 24},  // both ends on the grid
      {999.0, 2001.0, 24, -1, 25},  // both just outside
      {500.0, 1000.0, 1, -1, 0},
      {20.0, 200.0, 3, -17, -6},  // 19.7 Hz and 250 Hz
      {1e-40, 3.4e38, 1000, -142843, 118034},
  };
  for (const auto& c : cases) {
    const grid_range r = grid_for(c.from, c.to, c.per_octave);
    EXPECT_EQ(r.first, c.first) << c.from;
    EXPECT_EQ(r.last, c.last) << c.to;
    EXPECT_LE(grid_frequency(r.first, c.per_octave), c.from);
    EXPECT_GT(grid_frequency(r.first + 1, c.per_octave), c.from);
    EXPECT_GE(grid_frequency(r.last, c.per_octave), c.to);
    EXPECT_LT(grid_frequency(r.last - 1, c.per_octave), c.to);
  }
}

}  // namespace
}  // namespace ovantic
