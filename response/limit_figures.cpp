/*
 * Samples a design's limits at every grid point, picks the extremes among the samples and refines
 * each by a search on the model itself, so a figure may lie between two table rows. read_limits
 * does this work, and limit_lines and driver_lines turn results into '# ' text. The steps in
 * read_limits build on each other: the limit powers come from the refined excursion and vent
 * speed, and the impedance minimum is sought above the last refined peak. A sample that is not
 * finite ends the reading with only its frequency set.
 */
#include "response/limit_figures.h"

#include <cmath>
#include <functional>

#include "response/curve_figures.h"
#include "response/fixed_text.h"
#include "response/table.h"

namespace ovantic {
namespace {

using values_fn = std::function<double(double f)>;

// The frequency of step `t` of the grid, a real number of steps from grid point `k`.
double step_frequency(std::int64_t k, double t, int per_octave) {
  // Steps are equal in the logarithm of frequency: with 24 points per octave, t = 1 multiplies by
  // 2^(1/24), about 1.029.
  return grid_frequency(k, per_octave) * std::exp2(t / per_octave);
}

// The highest of `sign * value` between the grid neighbours of point `k`, by golden-section
// search on the logarithm of the frequency; the point itself where the search finds nothing
// higher. Yields the value itself (not multiplied by `sign`).
value_at refine(const values_fn& value, std::int64_t k, const grid_range& range, double sign) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  // At either end of the range the interval is cut to one side, so the search never leaves the
  // range. With a single grid point it has no width and the point itself is the result.
  double a = k > range.first ? -1.0 : 0.0, b = k < range.last ? 1.0 : 0.0;
  const auto at = [&](double t) { return sign * value(step_frequency(k, t, range.per_octave)); };
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double vc = at(c), vd = at(d);
  // Each pass shrinks the interval to 0.618 of its width. After 48 passes the two grid steps are
  // down to about 2e-10 of a step.
  for (int j = 0; j < 48; ++j) {
    if (vc > vd) {
      // The golden ratio makes the old inner point fall where the new interval needs one, so each
      // pass works out the model only once. The old point and its value must be moved before c is
      // set anew.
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
  // The search assumes a single hump. Where the curve has more than one, it may end lower than the
  // grid point, which is then kept. Multiplying by the sign, 1 or -1, again gives back the plain
  // value.
  if (best > own) return {sign * best, step_frequency(k, t, range.per_octave)};
  return {sign * own, grid_frequency(k, range.per_octave)};
}

// The design's limit values at every grid point of the range, worked out once for all the
// figures.
struct row_values {
  // Held by reference, so the range must outlive this object. Row i belongs to grid point
  // range.first + i, which hz() and refined() rely on.
  const grid_range& range;
  std::vector<limit_values> rows;
  double at(std::size_t i, double limit_values::*field) const { return rows[i].*field; }
  double hz(std::size_t i) const {
    return grid_frequency(range.first + static_cast<std::int64_t>(i), range.per_octave);
  }
};

// The highest of `sign * field` around row `i`, refined between its grid neighbours.
value_at refined(const design_limits& d, const row_values& v, std::size_t i,
                 double limit_values::*field, double sign) {
  // The stored rows hold grid points only, so the search works out the limits afresh at each
  // frequency it tries.
  return refine([&](double f) { return limits_at(d, f).*field; },
                v.range.first + static_cast<std::int64_t>(i), v.range, sign);
}

// The grid point where `sign * field` is highest, refined.
value_at extreme(const design_limits& d, const row_values& v, double limit_values::*field,
                 double sign) {
  // Needs at least one row. A sign of -1 finds the lowest value: of 90 and 85, -85 is the greater.
  // Equal rows keep the one at the lower frequency.
  std::size_t best = 0;
  for (std::size_t i = 1; i < v.rows.size(); ++i) {
    if (sign * v.at(i, field) > sign * v.at(best, field)) best = i;
  }
  return refined(d, v, best, field, sign);
}

// The local maxima of the impedance at the grid points, refined, lowest frequency first.
std::vector<value_at> impedance_peaks(const design_limits& d, const row_values& v) {
  std::vector<value_at> found;
  const auto field = &limit_values::impedance_ohm;
  // The first and last rows lack a neighbour on one side and cannot be peaks; fewer than three
  // rows give none.
  for (std::size_t i = 1; i + 1 < v.rows.size(); ++i) {
    // Strict on the left only, so two equal top rows count once: in 6, 8, 8, 6 the first 8 passes
    // and the second fails 8 > 8.
    if (v.at(i, field) > v.at(i - 1, field) && v.at(i, field) >= v.at(i + 1, field)) {
      found.push_back(refined(d, v, i, field, 1.0));
    }
  }
  return found;
}

// The lowest impedance at grid points above `above_hz`, refined.
std::optional<value_at> impedance_minimum_above(const design_limits& d, const row_values& v,
                                                double above_hz) {
  // Stays empty when no row lies above the given frequency, as when the last peak is close to the
  // end of the range.
  std::optional<std::size_t> best;
  const auto field = &limit_values::impedance_ohm;
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    if (v.hz(i) <= above_hz) continue;
    if (!best || v.at(i, field) < v.at(*best, field)) best = i;
  }
  if (!best) return std::nullopt;
  return refined(d, v, *best, field, -1.0);
}

const char* limit_name(limit_kind kind) {
  switch (kind) {
    case limit_kind::thermal:
      return "the rated power";
    case limit_kind::excursion:
      return "Xmax";
    case limit_kind::vent:
      return "the vents' speed limit";
  }
  return "";
}

std::string hz(double f) {
  return frequency_figure(f) + " Hz";
}

std::string figure(double value, int decimals, const char* unit) {
  return fixed_text(value, decimals) + " " + unit;
}

}  // namespace

limit_figures read_limits(const design_limits& d, const grid_range& range) {
  limit_figures out;
  row_values v{range, {}};
  v.rows.reserve(static_cast<std::size_t>(range.rows()));
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    v.rows.push_back(limits_at(d, f));
    // The columns are passed along because limits_at leaves NaN on purpose in the values of
    // columns that the design lacks.
    if (!limits_finite(v.rows.back(), d.columns)) {
      out.not_finite_hz = f;
      return out;
    }
  }
  const limit_columns& c = d.columns;
  // The power into the voice coil's resistance at the drive level: 10 V into 5 ohms is 20 W.
  const double nominal_power = d.volts * d.volts / d.driver.re;
  if (c.excursion) {
    out.peak_excursion_mm = extreme(d, v, &limit_values::excursion_mm, 1.0);
    // Xmax is NaN when it was not given, and then the power that would reach it is left out while
    // the peak excursion stays.
    if (std::isfinite(d.limits.xmax)) {
      // Excursion is taken to grow with voltage, so power grows with its square. With a peak of 2
      // mm at 20 W and an Xmax of 0.006 m, the ratio is 3 and the power 180 W. The frequency is
      // that of the peak, where the limit is met first.
      const double ratio = d.limits.xmax * 1000.0 / out.peak_excursion_mm->value;
      out.xmax_power_w = value_at{nominal_power * ratio * ratio, out.peak_excursion_mm->hz};
    }
  }
  if (c.port) {
    out.peak_port_speed = extreme(d, v, &limit_values::port_speed_m_s, 1.0);
    const double ratio = d.limits.vent_speed_limit / out.peak_port_speed->value;
    out.port_limit_power_w = value_at{nominal_power * ratio * ratio, out.peak_port_speed->hz};
  }
  if (c.max) {
    out.lowest_max_spl_db = extreme(d, v, &limit_values::max_spl_db, -1.0);
    // Worked out again at the refined frequency, because value_at does not carry the kind and the
    // nearest grid point may be held by another limit.
    out.lowest_max_limit = limits_at(d, out.lowest_max_spl_db->hz).limit;
  }
  if (c.impedance) {
    out.impedance_peaks = impedance_peaks(d, v);
    // The peaks run from low to high frequency, so the last is the highest in frequency. Without
    // peaks, 0 lets every row take part.
    const double above = out.impedance_peaks.empty() ? 0.0 : out.impedance_peaks.back().hz;
    out.impedance_minimum = impedance_minimum_above(d, v, above);
  }
  return out;
}

std::string limit_lines(std::size_t number, const design_limits& d, const limit_figures& f,
                        const grid_range& range) {
  // Each line starts with this head, so it can be read without the others.
  const std::string head = "# design " + std::to_string(number) + " at " + fixed_text(d.volts, 2) +
                           " V, from " + hz(grid_frequency(range.first, range.per_octave)) +
                           " to " + hz(grid_frequency(range.last, range.per_octave)) + ": ";
  std::string out;
  if (f.peak_excursion_mm) {
    out += head + "peak excursion " + figure(f.peak_excursion_mm->value, 3, "mm") + " at " +
           hz(f.peak_excursion_mm->hz);
    if (f.xmax_power_w) {
      out += "; the cone reaches Xmax at " + figure(f.xmax_power_w->value, 1, "W") + ", at " +
             hz(f.xmax_power_w->hz);
    }
    out += "\n";
  }
  // The limit power is read without a test of its own, because read_limits sets it together with
  // the peak speed.
  if (f.peak_port_speed) {
    out += head + "peak vent air speed " + figure(f.peak_port_speed->value, 2, "m/s") + " at " +
           hz(f.peak_port_speed->hz) + "; the vents reach " +
           figure(d.limits.vent_speed_limit, 1, "m/s") + " at " +
           figure(f.port_limit_power_w->value, 1, "W") + ", at " + hz(f.port_limit_power_w->hz) +
           "\n";
  }
  if (f.lowest_max_spl_db) {
    out += head + "lowest maximum level " + figure(f.lowest_max_spl_db->value, 2, "dB") + " at " +
           hz(f.lowest_max_spl_db->hz) + ", set by " + limit_name(f.lowest_max_limit) + "\n";
  }
  if (d.columns.impedance) {
    out += head + "impedance";
    for (const value_at& peak : f.impedance_peaks) {
      out += " peak " + figure(peak.value, 2, "ohm") + " at " + hz(peak.hz) + ",";
    }
    if (f.impedance_minimum) {
      out += " minimum above resonance " + figure(f.impedance_minimum->value, 2, "ohm") + " at " +
             hz(f.impedance_minimum->hz);
    }
    out += "\n";
  }
  return out;
}

std::string driver_lines(const design_limits& d, double volts) {
  const driver_model& m = d.driver;
  const electro_mechanical e = elements_of(d);
  std::string out = "# driver: Qts " + fixed_text(m.qts(), 3) + ", Qes " + fixed_text(m.qes, 3) +
                    ", Qms " + fixed_text(m.qms, 3) + ", Re " + figure(m.re, 2, "ohm") + ", Le " +
                    figure(m.le * 1000.0, 3, "mH") + "\n";
  // These elements depend on the cone's area, and the excursion column exists only when that area
  // is known. Without it they would come from the area that stands in for it.
  if (d.columns.excursion) {
    out += "# driver: Bl " + figure(e.bl, 3, "T m") + ", Mms " + figure(e.mms * 1000.0, 3, "g") +
           ", Cms " + figure(e.cms * 1000.0, 4, "mm/N") + ", Rms " + figure(e.rms, 3, "kg/s") +
           "\n";
  }
  const double power = volts * volts / m.re;
  // The voltage shown for 1 W is the square root of Re: with 6.25 ohms it is 2.5 V, and 2.5
  // squared over 6.25 is 1.
  out += "# driver: reference efficiency " + figure(e.eta0 * 100.0, 3, "%") +
         "; passband level at 1 m in half space " + figure(passband_spl_1w(m), 2, "dB") +
         " at 1 W (" + figure(std::sqrt(m.re), 2, "V") + "), " +
         figure(passband_spl(m, volts), 2, "dB") + " at " + figure(volts, 2, "V") + " (" +
         figure(power, 2, "W") + ")\n";
  return out;
}

}  // namespace ovantic
