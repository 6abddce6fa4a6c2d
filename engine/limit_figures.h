// The figures read off a design's circuit over the table's range: how far its cone and the
// air in its vents go and at what power they reach their limits, the lowest maximum level,
// and the impedance's peaks, its minimum above resonance and a vented box's between its peaks.
#ifndef OVANTIC_ENGINE_LIMIT_FIGURES_H_
#define OVANTIC_ENGINE_LIMIT_FIGURES_H_

#include <optional>
#include <vector>

#include "engine/design.h"
#include "engine/grid.h"

namespace ovantic {

// A value and the frequency it is found at.
struct value_at {
  double value;
  double hz;
};

struct limit_figures {
  std::optional<value_at> peak_excursion;      // m
  std::optional<value_at> xmax_power_w;        // the power at which the cone first reaches Xmax
  std::optional<value_at> peak_vent_speed;     // m/s
  std::optional<value_at> vent_limit_power_w;  // the power at which the vents reach their limit
  std::optional<value_at> lowest_max_spl_db;
  limit_kind lowest_max_limit = limit_kind::thermal;
  std::vector<value_at> impedance_peaks;      // ohms, lowest frequency first
  std::optional<value_at> impedance_minimum;  // ohms, above the highest peak
  // ohms: a vented box's between its two lowest peaks, near its tuning, where a builder reads
  // Fb off a measured box
  std::optional<value_at> impedance_minimum_between;
  // The first grid point where a limit column's value is not finite, if any.
  std::optional<double> not_finite_hz;
};

// Reads the figures off the grid points of `range`, each extreme refined between its
// neighbours; where a value of a column at a grid point is not finite, only says where.
limit_figures read_limits(const design_circuit& d, const grid_range& range);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_LIMIT_FIGURES_H_
