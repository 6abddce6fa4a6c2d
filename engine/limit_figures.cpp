#include "engine/limit_figures.h"

#include <cmath>
#include <functional>

#include "engine/evaluate.h"

namespace ovantic {
namespace {

using values_fn = std::function<double(double f)>;

// The frequency of step `t` of the grid, a real number of steps from grid point `k`.
double step_frequency(std::int64_t k, double t, int per_octave) {
  return grid_frequency(k, per_octave) * std::exp2(t / per_octave);
}

// The highest of `sign * value` between the grid neighbours of point `k`, by golden-section
// search on the logarithm of the frequency; the point itself where the search finds nothing
// higher. Yields the value itself (not multiplied by `sign`).
value_at refine(const values_fn& value, std::int64_t k, const grid_range& range, double sign) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = k > range.first ? -1.0 : 0.0, b = k < range.last ? 1.0 : 0.0;
  const auto at = [&](double t) { return sign * value(step_frequency(k, t, range.per_octave)); };
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double vc = at(c), vd = at(d);
  for (int j = 0; j < 48; ++j) {
    if (vc > vd) {
      b = d, d = c, vd = vc;
      c = b - ratio * (b - a);
      vc = at(c);
    } else {
      a = c, c = d, vc = vd;
      d = a + ratio * (b - a);
      vd = at(d);
    }
  }
  const double t = 0.5 * (a + b);
  const double best = at(t), own = at(0.0);
  if (best > own) return {sign * best, step_frequency(k, t, range.per_octave)};
  return {sign * own, grid_frequency(k, range.per_octave)};
}

// The design's limit values at every grid point of the range, worked out once for all the
// figures.
struct row_values {
  const grid_range& range;
  std::vector<circuit_values> rows;
  double at(std::size_t i, double circuit_values::*field) const { return rows[i].*field; }
  double hz(std::size_t i) const {
    return grid_frequency(range.first + static_cast<std::int64_t>(i), range.per_octave);
  }
};

// The highest of `sign * field` around row `i`, refined between its grid neighbours.
value_at refined(const design_circuit& d, const row_values& v, std::size_t i,
                 double circuit_values::*field, double sign) {
  return refine([&](double f) { return circuit_at(d, f).*field; },
                v.range.first + static_cast<std::int64_t>(i), v.range, sign);
}

// The grid point where `sign * field` is highest, refined.
value_at extreme(const design_circuit& d, const row_values& v, double circuit_values::*field,
                 double sign) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < v.rows.size(); ++i) {
    if (sign * v.at(i, field) > sign * v.at(best, field)) best = i;
  }
  return refined(d, v, best, field, sign);
}

// The local maxima of the impedance at the grid points, refined, lowest frequency first.
std::vector<value_at> impedance_peaks(const design_circuit& d, const row_values& v) {
  std::vector<value_at> found;
  const auto field = &circuit_values::impedance_ohm;
  for (std::size_t i = 1; i + 1 < v.rows.size(); ++i) {
    if (v.at(i, field) > v.at(i - 1, field) && v.at(i, field) >= v.at(i + 1, field)) {
      found.push_back(refined(d, v, i, field, 1.0));
    }
  }
  return found;
}

// The lowest impedance at grid points above `above_hz` and below `below_hz`, refined.
std::optional<value_at> impedance_minimum(const design_circuit& d, const row_values& v,
                                          double above_hz, double below_hz = HUGE_VAL) {
  std::optional<std::size_t> best;
  const auto field = &circuit_values::impedance_ohm;
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    if (v.hz(i) <= above_hz || v.hz(i) >= below_hz) continue;
    if (!best || v.at(i, field) < v.at(*best, field)) best = i;
  }
  if (!best) return std::nullopt;
  return refined(d, v, *best, field, -1.0);
}

}  // namespace

limit_figures read_limits(const design_circuit& d, const grid_range& range) {
  limit_figures out;
  row_values v{range, {}};
  v.rows.reserve(static_cast<std::size_t>(range.rows()));
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    v.rows.push_back(circuit_at(d, f));
    if (!finite(v.rows.back(), d.columns)) {
      out.not_finite_hz = f;
      return out;
    }
  }
  const limit_columns& c = d.columns;
  const double nominal_power = d.volts * d.volts / d.driver.re;
  if (c.excursion) {
    out.peak_excursion = extreme(d, v, &circuit_values::excursion, 1.0);
    if (std::isfinite(d.limits.xmax)) {
      const double ratio = d.limits.xmax / out.peak_excursion->value;
      out.xmax_power_w = value_at{nominal_power * ratio * ratio, out.peak_excursion->hz};
    }
  }
  if (c.port) {
    out.peak_vent_speed = extreme(d, v, &circuit_values::vent_speed, 1.0);
    const double ratio = d.limits.vent_speed_limit / out.peak_vent_speed->value;
    out.vent_limit_power_w = value_at{nominal_power * ratio * ratio, out.peak_vent_speed->hz};
  }
  if (c.max) {
    out.lowest_max_spl_db = extreme(d, v, &circuit_values::max_spl_db, -1.0);
    out.lowest_max_limit = circuit_at(d, out.lowest_max_spl_db->hz).limit;
  }
  if (c.impedance) {
    out.impedance_peaks = impedance_peaks(d, v);
    const std::vector<value_at>& peaks = out.impedance_peaks;
    const double above = peaks.empty() ? 0.0 : peaks.back().hz;
    out.impedance_minimum = impedance_minimum(d, v, above);
    // A vented box's two peaks have its tuning between them, where the impedance is least.
    if (d.kind == box_kind::vented && peaks.size() >= 2) {
      out.impedance_minimum_between = impedance_minimum(d, v, peaks[0].hz, peaks[1].hz);
    }
  }
  return out;
}

}  // namespace ovantic
