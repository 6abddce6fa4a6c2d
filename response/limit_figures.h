// The figures read off a design's limits over the table's range: how far its cone and the
// air in its vents go and at what power they reach their limits, the lowest maximum level,
// and the impedance's peaks and its minimum above resonance; and the driver's elements.
#ifndef OVANTIC_RESPONSE_LIMIT_FIGURES_H_
#define OVANTIC_RESPONSE_LIMIT_FIGURES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "response/grid.h"
#include "response/limits_model.h"

namespace ovantic {

// A value and the frequency it is found at.
struct value_at {
  double value;
  double hz;
};

struct limit_figures {
  std::optional<value_at> peak_excursion_mm;
  std::optional<value_at> xmax_power_w;     // the power at which the cone first reaches Xmax
  std::optional<value_at> peak_port_speed;  // m/s
  std::optional<value_at> port_limit_power_w;
  std::optional<value_at> lowest_max_spl_db;
  limit_kind lowest_max_limit = limit_kind::thermal;
  std::vector<value_at> impedance_peaks;      // ohms, lowest frequency first
  std::optional<value_at> impedance_minimum;  // ohms, above the highest peak
  // The first grid point where a limit column's value is not finite, if any.
  std::optional<double> not_finite_hz;
};

// Reads the figures off the grid points of `range`, each extreme refined between its
// neighbours; where a value of a column at a grid point is not finite, only says where.
limit_figures read_limits(const design_limits& design, const grid_range& range);

// The design's '# ' lines of these figures, at the drive level.
std::string limit_lines(std::size_t number, const design_limits& design,
                        const limit_figures& figures, const grid_range& range);

// The driver's '# ' lines: its parameters, its elements and its passband level at 1 W and at
// the drive level.
std::string driver_lines(const design_limits& design, double volts);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_LIMIT_FIGURES_H_
