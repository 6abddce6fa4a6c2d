#include "engine/curve_figures.h"

#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace ovantic {
namespace {

// The scan that the curve figures start from: 8 points per octave over 12 octaves either
// side of f0, far enough for any design whose figures are in the range of the tables. The
// highest point of a curve lies within a step of its highest sample, where the search
// refines it.
constexpr int scan_per_octave = 8;
constexpr int scan_octaves = 12;
constexpr int scan_points = 2 * scan_octaves * scan_per_octave + 1;

double scan_frequency(const high_pass& m, double step) {
  return m.f0 * std::exp2(step / scan_per_octave - scan_octaves);
}

double level_at(const high_pass& m, double step) {
  return level_db(m, scan_frequency(m, step));
}

// The half-power crossing between scan step `below` and the next, by bisection in the scan's
// own steps to 2^-40 of a step: the frequency where the level reaches half power on the
// side of step `below + 1`.
double crossing_between(const high_pass& m, int below, bool rising) {
  const double half = half_power_db();
  double low = below, high = below + 1;
  for (int j = 0; j < 40; ++j) {
    const double mid = 0.5 * (low + high);
    ((level_at(m, mid) >= half) == rising ? high : low) = mid;
  }
  return scan_frequency(m, rising ? high : low);
}

// The highest (sign 1) or lowest (sign -1) level between the neighbours of scan step `best`,
// by golden-section search to 0.618^52 of two steps, as its level and frequency; the scan
// point itself where the search finds nothing beyond it.
std::pair<double, double> refine_extreme(const high_pass& m, int best, double best_level,
                                         double sign) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = best > 0 ? best - 1 : 0, b = best < scan_points - 1 ? best + 1 : best;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double level_c = sign * level_at(m, c), level_d = sign * level_at(m, d);
  for (int j = 0; j < 52; ++j) {
    if (level_c > level_d) {
      b = d;
      d = c;
      level_d = level_c;
      c = b - ratio * (b - a);
      level_c = sign * level_at(m, c);
    } else {
      a = c;
      c = d;
      level_c = level_d;
      d = a + ratio * (b - a);
      level_d = sign * level_at(m, d);
    }
  }
  const double step = 0.5 * (a + b);
  const double level = level_at(m, step);
  if (sign * level > sign * best_level) return {level, scan_frequency(m, step)};
  return {best_level, scan_frequency(m, best)};
}

// The scan's levels, or nothing when one of them is not finite.
std::optional<std::array<double, scan_points>> scan(const high_pass& m) {
  std::array<double, scan_points> levels{};
  for (int i = 0; i < scan_points; ++i) {
    levels[static_cast<std::size_t>(i)] = level_at(m, i);
    if (!std::isfinite(levels[static_cast<std::size_t>(i)])) return std::nullopt;
  }
  return levels;
}

// Where the curve, after its first rise to half power, falls below it again before its
// last rise: the dip's extent from its fall to `last_rise`, its lowest level and where.
std::optional<curve_dip> dip_of(const high_pass& m, const std::array<double, scan_points>& levels,
                                int first_rise, int last_rise) {
  const double half = half_power_db();
  int fall = first_rise;
  while (fall < last_rise && levels[static_cast<std::size_t>(fall)] >= half) ++fall;
  if (fall >= last_rise) return std::nullopt;
  int lowest = fall;
  for (int i = fall; i < last_rise; ++i) {
    if (levels[static_cast<std::size_t>(i)] < levels[static_cast<std::size_t>(lowest)]) lowest = i;
  }
  curve_dip dip;
  dip.from_hz = crossing_between(m, fall - 1, false);
  dip.to_hz = crossing_between(m, last_rise - 1, true);
  dip.first_rise_hz = crossing_between(m, first_rise - 1, true);
  std::tie(dip.depth_db, dip.at_hz) =
      refine_extreme(m, lowest, levels[static_cast<std::size_t>(lowest)], -1.0);
  return dip;
}

}  // namespace

double half_power_db() {
  return 10.0 * std::log10(0.5);
}

curve_figures read_curve(const high_pass& m) {
  curve_figures figures;
  const auto levels = scan(m);
  if (!levels) {
    figures.finite = false;
    return figures;
  }
  const double half = half_power_db();
  // The first and last steps that rise to half power from the step below, and the highest.
  int first_rise = -1, last_rise = -1, best = 0;
  for (int i = 0; i < scan_points; ++i) {
    const double level = (*levels)[static_cast<std::size_t>(i)];
    if (i > 0 && level >= half && (*levels)[static_cast<std::size_t>(i - 1)] < half) {
      if (first_rise < 0) first_rise = i;
      last_rise = i;
    }
    if (level > (*levels)[static_cast<std::size_t>(best)]) best = i;
  }
  // The curve stays within 3 dB of the pass band above its last rise, unless it falls
  // again at the top of the scan, where no pass band is reached.
  if (last_rise > 0 && (*levels)[scan_points - 1] >= half) {
    figures.minus_3db_hz = crossing_between(m, last_rise - 1, true);
    figures.dip = dip_of(m, *levels, first_rise, last_rise);
  }
  const double best_level = (*levels)[static_cast<std::size_t>(best)];
  if (best_level > 0.0) {
    const auto [level, at] = refine_extreme(m, best, best_level, 1.0);
    if (level >= least_peak_db) {
      figures.peak_db = level;
      figures.peak_hz = at;
    }
  }
  return figures;
}

}  // namespace ovantic
